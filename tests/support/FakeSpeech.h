#pragma once

#include "platform/Speech.h"

#include <QStringList>

class FakeSpeech : public Speech
{
public:
    QStringList spoken;
    void speak(const QString &text) override { spoken.append(text); }
};
