#pragma once

#include "platform/Speech.h"

#include <QStringList>

class FakeSpeech : public Speech
{
public:
    QStringList spoken;
    // What isSpeaking answers: a test says when the synthesiser is done.
    bool speaking = false;
    void speak(const QString &text) override { spoken.append(text); }
    bool isSpeaking() const override { return speaking; }
};
