#pragma once

#include <QStringList>

#include <functional>

// Breaks a text into lines no wider than the wrap width: at spaces where it can, and
// inside a word only when the word alone is wider than the width.
namespace TextWrap {
using Measure = std::function<qreal(const QString &)>;

QStringList lines(const QString &text, qreal wrapWidth, const Measure &width);
}
