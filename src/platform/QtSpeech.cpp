#include "platform/QtSpeech.h"

#include <QStringList>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>

// Runs on the speech thread: owns the engine and the queue of texts still to be spoken.
class SpeechWorker : public QObject
{
public:
    void enqueue(const QString &text)
    {
        if (m_broken)
            return;
        m_queue.append(text);
        if (!m_engine)
            createEngine();
        speakNext();
    }

private:
    void createEngine()
    {
        m_engine = new QTextToSpeech(this);
        if (m_engine->state() == QTextToSpeech::Error) {
            m_broken = true;
            m_queue.clear();
            return;
        }
        QObject::connect(m_engine, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
            if (state == QTextToSpeech::Error) {
                m_broken = true;
                m_queue.clear();
            } else if (state == QTextToSpeech::Ready) {
                m_busy = false;
                speakNext();
            }
        });
        m_watchdog.setSingleShot(true);
        // An engine that never reports the end of an utterance must not silence the rest.
        QObject::connect(&m_watchdog, &QTimer::timeout, this, [this] {
            m_busy = false;
            speakNext();
        });
    }

    void speakNext()
    {
        if (m_broken || m_busy || m_queue.isEmpty() || m_engine->state() != QTextToSpeech::Ready)
            return;
        const QString text = m_queue.takeFirst();
        m_busy = true;
        m_watchdog.start(5000 + 200 * int(text.size()));
        m_engine->say(text);
    }

    QTextToSpeech *m_engine = nullptr;
    QStringList m_queue;
    QTimer m_watchdog{this};
    bool m_busy = false;
    bool m_broken = false;
};

QtSpeech::QtSpeech()
    : m_thread(new QThread)
    , m_worker(new SpeechWorker)
{
    m_thread->setObjectName(QStringLiteral("speech"));
    m_worker->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start(QThread::LowPriority);
}

QtSpeech::~QtSpeech()
{
    m_thread->quit();
    if (m_thread->wait(1500)) {
        delete m_thread;
        return;
    }
    // The engine is stuck inside the speech daemon. Waiting would freeze the quit, and
    // destroying a running thread aborts, so leave it to end with the process.
    m_thread = nullptr;
    m_worker = nullptr;
}

void QtSpeech::speak(const QString &text)
{
    SpeechWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker, text] { worker->enqueue(text); }, Qt::QueuedConnection);
}
