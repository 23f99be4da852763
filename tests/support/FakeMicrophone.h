#pragma once

#include "platform/Microphone.h"

// A microphone that does what the test says: start() and stop() are only counted, and the test
// answers with answerStarted(), hear() and answerFailed() when it wants to.
class FakeMicrophone : public Microphone
{
    Q_OBJECT
public:
    using Microphone::Microphone;

    int starts = 0;
    int stops = 0;
    bool recording = false;

    void start() override
    {
        ++starts;
        recording = true;
    }
    void stop() override
    {
        ++stops;
        recording = false;
    }

    void answerStarted(int sampleRate = 16000) { Q_EMIT started(sampleRate); }
    // Delivered only while recording, as a real device would.
    void hear(const QList<qint16> &samples)
    {
        if (recording)
            Q_EMIT captured(samples);
    }
    void answerFailed(Microphone::Problem problem)
    {
        recording = false;
        Q_EMIT failed(problem);
    }
};
