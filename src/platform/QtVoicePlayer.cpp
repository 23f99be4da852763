#include "platform/QtVoicePlayer.h"

#include "voice/VoiceClip.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QQueue>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {
constexpr qint64 TrailingSilenceUs = 300000;
}

// Runs on the playback thread: the queue of clips and the one that is playing.
class PlaybackWorker : public QObject
{
public:
    explicit PlaybackWorker(std::shared_ptr<std::atomic<int>> pending)
        : m_pending(std::move(pending))
    {
    }

    void warmUp()
    {
        // The first look at the devices connects to the sound server.
        QMediaDevices::defaultAudioOutput();
        m_watchdog.setSingleShot(true);
        // A clip whose end is never reported must not hold up the ones after it.
        connect(&m_watchdog, &QTimer::timeout, this, [this] {
            finishCurrent();
            playNext();
        });
    }

    void enqueue(const VoiceClip &clip)
    {
        if (clip.isEmpty())
            return;
        m_queue.enqueue(clip);
        playNext();
    }

    void stopAll()
    {
        *m_pending -= int(m_queue.size());
        m_queue.clear();
        finishCurrent();
    }

private:
    void playNext()
    {
        if (m_sink || m_queue.isEmpty())
            return;
        const VoiceClip clip = m_queue.dequeue();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            complainOnce("the desktop has no sound output");
            *m_pending -= 1 + int(m_queue.size());
            m_queue.clear();
            return;
        }
        QAudioFormat format;
        format.setSampleRate(clip.sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        m_data = QByteArray(reinterpret_cast<const char *>(clip.samples.constData()),
                            clip.samples.size() * qsizetype(sizeof(qint16)));
        // Qt reports the end once the last data is handed to the sound server, about a tenth of a
        // second before it is heard, and stopping then cuts the name's end off: the clip is
        // followed by silence longer than that, and the silence is what is cut.
        m_data.append(QByteArray(format.bytesForDuration(TrailingSilenceUs), '\0'));
        m_buffer.close();
        m_buffer.setBuffer(&m_data);
        m_buffer.open(QIODevice::ReadOnly);
        m_sink = new QAudioSink(device, format, this);
        connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            // Idle: all of the clip has been handed over and played.
            if (state == QAudio::IdleState || state == QAudio::StoppedState) {
                finishCurrent();
                playNext();
            }
        });
        m_watchdog.start(int(clip.seconds() * 1000) + 2000);
        m_sink->start(&m_buffer);
        if (m_sink && m_sink->error() != QAudio::NoError) {
            complainOnce("the sound output could not be opened");
            finishCurrent();
        }
    }

    void finishCurrent()
    {
        m_watchdog.stop();
        if (!m_sink)
            return;
        QAudioSink *sink = m_sink;
        m_sink = nullptr;
        --*m_pending;
        sink->disconnect(this);
        sink->stop();
        sink->deleteLater();
    }

    // Names are spoken instead only when there is no recording; a broken output is told once,
    // on standard error, like a missing synthesiser.
    void complainOnce(const char *reason)
    {
        if (m_complained)
            return;
        m_complained = true;
        std::fprintf(stderr, "Marvelo: recorded names cannot be played: %s.\n", reason);
        std::fflush(stderr);
    }

    std::shared_ptr<std::atomic<int>> m_pending;
    QQueue<VoiceClip> m_queue;
    QAudioSink *m_sink = nullptr;
    QByteArray m_data;
    QBuffer m_buffer{this};
    QTimer m_watchdog{this};
    bool m_complained = false;
};

QtVoicePlayer::QtVoicePlayer()
    : m_thread(new QThread)
    , m_worker(new PlaybackWorker(m_pending))
{
    m_thread->setObjectName(QStringLiteral("voice playback"));
    m_worker->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    PlaybackWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->warmUp(); }, Qt::QueuedConnection);
}

QtVoicePlayer::~QtVoicePlayer()
{
    PlaybackWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->stopAll(); }, Qt::QueuedConnection);
    m_thread->quit();
    if (m_thread->wait(1500)) {
        delete m_thread;
        return;
    }
    // Stuck inside the sound server: waiting would freeze the quit, and destroying a running
    // thread aborts, so it ends with the process.
}

void QtVoicePlayer::play(const VoiceClip &clip)
{
    if (clip.isEmpty())
        return;
    ++*m_pending;
    PlaybackWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker, clip] { worker->enqueue(clip); }, Qt::QueuedConnection);
}

void QtVoicePlayer::stop()
{
    PlaybackWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->stopAll(); }, Qt::QueuedConnection);
}

bool QtVoicePlayer::isPlaying() const
{
    return *m_pending > 0;
}
