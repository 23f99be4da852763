#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// What a sound device may deliver: interleaved frames of one of these sample types.
namespace SampleConversion {
enum class Type {
    UInt8,
    Int16,
    Int32,
    Float,
};

int bytesPerSample(Type type);
// The frames mixed down to one channel of 16-bit samples; a partial frame at the end is left out.
QList<qint16> toMono16(const QByteArray &interleaved, Type type, int channels);
}
