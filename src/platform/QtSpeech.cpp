#include "platform/QtSpeech.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QStringList>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>

#include <cstdio>

// Runs on the speech thread: owns the engine and the queue of texts still to be spoken.
class SpeechWorker : public QObject
{
public:
    explicit SpeechWorker(std::shared_ptr<std::atomic<int>> pending)
        : m_pending(std::move(pending))
    {
    }

    // Creating the engine connects to the speech daemon and reads its whole voice list, which
    // takes about a second; done at start-up, before anything is to be said, the first call is
    // heard as promptly as every later one.
    void warmUp()
    {
        if (!m_engine && !m_broken)
            createEngine();
    }

    void enqueue(const QString &text)
    {
        // An empty name is spoken as nothing; handed to the engine it would never report an end
        // and would hold up the names after it.
        if (m_broken || text.trimmed().isEmpty()) {
            --*m_pending;
            return;
        }
        m_queue.append(text);
        warmUp();
        speakNext();
    }

private:
    void createEngine()
    {
        if (QTextToSpeech::availableEngines().isEmpty()) {
            giveUp("no speech engine for Qt is installed (install the package qt6-speech-speechd-plugin)");
            return;
        }
        m_engine = new QTextToSpeech(this);
        if (m_engine->state() == QTextToSpeech::Error) {
            if (QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")).isEmpty())
                giveUp("speech-dispatcher is not installed (install the packages speech-dispatcher and "
                       "speech-dispatcher-espeak-ng)");
            else
                giveUp("speech-dispatcher cannot be started or has no synthesiser to speak with (install the "
                       "package speech-dispatcher-espeak-ng)");
            return;
        }
        if (m_engine->availableVoices().isEmpty()) {
            giveUp("speech-dispatcher has no voice (install the package speech-dispatcher-espeak-ng)");
            return;
        }
        QObject::connect(m_engine, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
            if (state == QTextToSpeech::Error) {
                giveUp("the speech daemon reported an error");
            } else if (state == QTextToSpeech::Ready && m_busy) {
                finishOne();
                speakNext();
            }
        });
        m_watchdog.setSingleShot(true);
        // An engine that never reports the end of an utterance must not silence the rest.
        QObject::connect(&m_watchdog, &QTimer::timeout, this, [this] {
            if (m_busy)
                finishOne();
            speakNext();
        });
    }

    // Without speech the game goes on silently; the user learns once, on standard error, why and
    // what to install, and nothing else changes.
    void giveUp(const char *reason)
    {
        if (m_broken)
            return;
        m_broken = true;
        *m_pending -= int(m_queue.size()) + (m_busy ? 1 : 0);
        m_busy = false;
        m_queue.clear();
        m_watchdog.stop();
        std::fprintf(stderr, "Marvelo: names cannot be spoken aloud: %s.\n", reason);
        std::fflush(stderr);
    }

    void speakNext()
    {
        if (m_broken || m_busy || m_queue.isEmpty() || !m_engine || m_engine->state() != QTextToSpeech::Ready)
            return;
        const QString text = m_queue.takeFirst();
        m_busy = true;
        m_watchdog.start(5000 + 200 * int(text.size()));
        m_engine->say(text);
    }

    void finishOne()
    {
        m_busy = false;
        m_watchdog.stop();
        --*m_pending;
    }

    std::shared_ptr<std::atomic<int>> m_pending;
    QTextToSpeech *m_engine = nullptr;
    QStringList m_queue;
    QTimer m_watchdog{this};
    bool m_busy = false;
    bool m_broken = false;
};

QtSpeech::QtSpeech()
    : m_thread(new QThread)
    , m_worker(new SpeechWorker(m_pending))
{
    m_thread->setObjectName(QStringLiteral("speech"));
    m_worker->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start(QThread::LowPriority);
    SpeechWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->warmUp(); }, Qt::QueuedConnection);
}

QtSpeech::~QtSpeech()
{
    if (stop(std::chrono::milliseconds(1500)))
        return;
    // The engine is stuck inside the speech daemon. Waiting would freeze the quit, and
    // destroying a running thread aborts, so leave it to end with the process.
    m_thread = nullptr;
    m_worker = nullptr;
}

bool QtSpeech::isSpeaking() const
{
    return *m_pending > 0;
}

bool QtSpeech::stop(std::chrono::milliseconds patience)
{
    if (!m_thread)
        return true;
    m_thread->quit();
    if (!m_thread->wait(QDeadlineTimer(patience)))
        return false;
    delete m_thread;
    m_thread = nullptr;
    m_worker = nullptr;
    return true;
}

void QtSpeech::speak(const QString &text)
{
    ++*m_pending;
    SpeechWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker, text] { worker->enqueue(text); }, Qt::QueuedConnection);
}
