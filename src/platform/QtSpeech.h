#pragma once

#include "platform/Speech.h"

#include <atomic>
#include <chrono>
#include <memory>

class QThread;
class SpeechWorker;

// Speech through the system synthesiser. Creating Qt's speech engine can block for seconds,
// or hang when the speech daemon is stuck, so the engine lives on a thread of its own, made
// there as soon as this object is: the windows never wait for it, texts asked for meanwhile
// wait in order, and a missing synthesiser means silence and one line on standard error.
class QtSpeech : public Speech
{
public:
    QtSpeech();
    ~QtSpeech() override;
    QtSpeech(const QtSpeech &) = delete;
    QtSpeech &operator=(const QtSpeech &) = delete;

    void speak(const QString &text) override;
    bool isSpeaking() const override;

    // Ends the speech thread, waiting for it at most that long: false when it is still busy with
    // the speech daemon (making the engine, or a daemon that does not answer). The program then
    // need not wait for it any longer: nothing of the user's depends on it.
    bool stop(std::chrono::milliseconds patience);

private:
    // Texts asked for and not yet said to their end (or dropped), counted across the threads.
    std::shared_ptr<std::atomic<int>> m_pending = std::make_shared<std::atomic<int>>(0);
    QThread *m_thread = nullptr;
    SpeechWorker *m_worker = nullptr;
};
