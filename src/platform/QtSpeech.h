#pragma once

#include "platform/Speech.h"

class QThread;
class SpeechWorker;

// Speech through the system synthesiser. Creating Qt's speech engine can block for seconds,
// or hang when the speech daemon is stuck, so the engine lives on a thread of its own:
// the windows never wait for it, and a broken engine just means silence.
class QtSpeech : public Speech
{
public:
    QtSpeech();
    ~QtSpeech() override;
    QtSpeech(const QtSpeech &) = delete;
    QtSpeech &operator=(const QtSpeech &) = delete;

    void speak(const QString &text) override;

private:
    QThread *m_thread = nullptr;
    SpeechWorker *m_worker = nullptr;
};
