#include "platform/QtMicrophone.h"

#include "voice/SampleConversion.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>
#include <QPointer>
#include <QThread>

#include <cstdio>

namespace {
// Plenty for a voice, and what espeak-ng and most sound files use.
constexpr int PreferredRate = 22050;

std::optional<SampleConversion::Type> sampleType(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8:
        return SampleConversion::Type::UInt8;
    case QAudioFormat::Int16:
        return SampleConversion::Type::Int16;
    case QAudioFormat::Int32:
        return SampleConversion::Type::Int32;
    case QAudioFormat::Float:
        return SampleConversion::Type::Float;
    default:
        return std::nullopt;
    }
}
}

// Lives on the microphone thread: owns the device and hands what it captures to QtMicrophone.
class CaptureWorker : public QObject
{
    Q_OBJECT
public:
    void open(int session)
    {
        close();
        m_session = session;
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull()) {
            Q_EMIT failed(session, Microphone::Problem::NoMicrophone);
            return;
        }
        QAudioFormat format;
        format.setSampleRate(PreferredRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            format = device.preferredFormat();
        const std::optional<SampleConversion::Type> type = sampleType(format.sampleFormat());
        if (!type || format.channelCount() < 1 || format.sampleRate() <= 0) {
            Q_EMIT failed(session, Microphone::Problem::CannotOpen);
            return;
        }
        m_type = *type;
        m_channels = format.channelCount();
        m_deviceId = device.id();
        m_source = new QAudioSource(device, format, this);
        // About 50 ms at a time keeps the meter lively.
        m_source->setBufferSize(format.bytesForDuration(50000));
        connect(m_source, &QAudioSource::stateChanged, this, [this, session](QAudio::State state) {
            if (state == QAudio::StoppedState && m_source && m_source->error() != QAudio::NoError)
                lose(session);
        });
        // This call is what may never return.
        m_io = m_source->start();
        if (!m_io || m_source->error() != QAudio::NoError) {
            close();
            Q_EMIT failed(session, Microphone::Problem::CannotOpen);
            return;
        }
        connect(m_io, &QIODevice::readyRead, this, [this, session] {
            if (!m_io)
                return;
            const QByteArray data = m_io->readAll();
            if (!data.isEmpty())
                Q_EMIT captured(session, SampleConversion::toMono16(data, m_type, m_channels));
        });
        m_devicePoll.start();
        Q_EMIT started(session, format.sampleRate());
    }

    void close()
    {
        m_devicePoll.stop();
        m_io = nullptr;
        if (m_source) {
            m_source->stop();
            delete m_source;
            m_source = nullptr;
        }
    }

    // The device list changed: recording from a device that is no longer there has ended.
    void checkDevices()
    {
        if (!m_source)
            return;
        const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
        const bool present = std::any_of(inputs.begin(), inputs.end(),
                                         [this](const QAudioDevice &input) { return input.id() == m_deviceId; });
        if (!present)
            lose(m_session);
    }

    void watchDevices()
    {
        if (m_devices)
            return;
        m_devices = new QMediaDevices(this);
        connect(m_devices, &QMediaDevices::audioInputsChanged, this, &CaptureWorker::checkDevices);
        // The sound server moves the stream of a device that goes away to another one, silence
        // often enough, and the change of the device list is not always reported: it is looked
        // at while recording too.
        m_devicePoll.setInterval(250);
        connect(&m_devicePoll, &QTimer::timeout, this, &CaptureWorker::checkDevices);
    }

Q_SIGNALS:
    void started(int session, int sampleRate);
    void captured(int session, const QList<qint16> &samples);
    void failed(int session, Microphone::Problem problem);

private:
    void lose(int session)
    {
        close();
        Q_EMIT failed(session, Microphone::Problem::Lost);
    }

    QPointer<QAudioSource> m_source;
    QPointer<QIODevice> m_io;
    QMediaDevices *m_devices = nullptr;
    QTimer m_devicePoll{this};
    QByteArray m_deviceId;
    SampleConversion::Type m_type = SampleConversion::Type::Int16;
    int m_channels = 1;
    int m_session = 0;
};

QtMicrophone::QtMicrophone(QObject *parent)
    : Microphone(parent)
{
    m_openWatch.setSingleShot(true);
    m_openWatch.setInterval(OpenTimeoutMs);
    connect(&m_openWatch, &QTimer::timeout, this, [this] {
        // The thread is stuck inside the sound server; it is of no more use.
        abandonWorker();
        fail(Problem::CannotOpen);
    });
    m_soundWatch.setSingleShot(true);
    m_soundWatch.setInterval(SilentDeviceTimeoutMs);
    connect(&m_soundWatch, &QTimer::timeout, this, [this] { fail(Problem::Lost); });
}

QtMicrophone::~QtMicrophone()
{
    if (!m_thread)
        return;
    CaptureWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->close(); }, Qt::QueuedConnection);
    m_thread->quit();
    if (m_thread->wait(1500)) {
        delete m_thread;
        return;
    }
    // Destroying a running thread aborts; a stuck one ends with the process.
}

void QtMicrophone::makeWorker()
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("microphone"));
    m_worker = new CaptureWorker;
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &CaptureWorker::started, this, &QtMicrophone::onStarted, Qt::QueuedConnection);
    connect(m_worker, &CaptureWorker::captured, this, &QtMicrophone::onCaptured, Qt::QueuedConnection);
    connect(m_worker, &CaptureWorker::failed, this, &QtMicrophone::onFailed, Qt::QueuedConnection);
    m_thread->start();
    CaptureWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->watchDevices(); }, Qt::QueuedConnection);
}

void QtMicrophone::abandonWorker()
{
    if (!m_thread)
        return;
    disconnect(m_worker, nullptr, this, nullptr);
    // The thread ends by itself should the sound server ever answer; until then it is left alone.
    QThread *thread = m_thread;
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->quit();
    m_thread = nullptr;
    m_worker = nullptr;
}

void QtMicrophone::start()
{
    stop();
    if (!m_thread)
        makeWorker();
    const int session = ++m_session;
    m_active = true;
    m_openWatch.start();
    CaptureWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker, session] { worker->open(session); }, Qt::QueuedConnection);
}

void QtMicrophone::stop()
{
    m_openWatch.stop();
    m_soundWatch.stop();
    if (!m_active)
        return;
    m_active = false;
    ++m_session;
    if (m_worker) {
        CaptureWorker *worker = m_worker;
        QMetaObject::invokeMethod(
            worker, [worker] { worker->close(); }, Qt::QueuedConnection);
    }
}

void QtMicrophone::onStarted(int session, int sampleRate)
{
    if (session != m_session || !m_active)
        return;
    m_openWatch.stop();
    m_soundWatch.start();
    Q_EMIT started(sampleRate);
}

void QtMicrophone::onCaptured(int session, const QList<qint16> &samples)
{
    if (session != m_session || !m_active)
        return;
    m_soundWatch.start();
    Q_EMIT captured(samples);
}

void QtMicrophone::onFailed(int session, Microphone::Problem problem)
{
    if (session != m_session || !m_active)
        return;
    fail(problem);
}

void QtMicrophone::fail(Microphone::Problem problem)
{
    stop();
    // The window says what to do; a line on standard error says what the sound server did, for
    // whoever looks into it from a terminal.
    switch (problem) {
    case Problem::NoMicrophone:
        std::fprintf(stderr, "Marvelo: no name can be recorded: the desktop offers no sound input.\n");
        break;
    case Problem::CannotOpen:
        std::fprintf(stderr, "Marvelo: no name can be recorded: the sound input refused to start or did not answer.\n");
        break;
    case Problem::Lost:
        std::fprintf(stderr, "Marvelo: recording stopped: the sound input went away or fell silent.\n");
        break;
    }
    std::fflush(stderr);
    Q_EMIT failed(problem);
}

#include "QtMicrophone.moc"
