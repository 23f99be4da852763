#pragma once

#include "platform/Microphone.h"

#include <QTimer>

class QThread;
class CaptureWorker;

// Capture through Qt Multimedia. Qt's PulseAudio input waits without end for a device that
// will not start (one suspended or held back by the sound server), and does not notice a device
// that goes away, so the device is driven on a thread of its own and watched from here: no
// answer within a few seconds is a microphone that cannot be opened, no sound for a second and a half while
// recording is one that was lost. A thread stuck inside the sound server is left to itself and
// the next start uses a fresh one.
class QtMicrophone : public Microphone
{
    Q_OBJECT
public:
    explicit QtMicrophone(QObject *parent = nullptr);
    ~QtMicrophone() override;

    void start() override;
    void stop() override;

    // How long a start may take, and how long sound may stay away while recording.
    static constexpr int OpenTimeoutMs = 4000;
    static constexpr int SilentDeviceTimeoutMs = 1500;

private:
    void makeWorker();
    void abandonWorker();
    void onStarted(int session, int sampleRate);
    void onCaptured(int session, const QList<qint16> &samples);
    void onFailed(int session, Microphone::Problem problem);
    void fail(Microphone::Problem problem);

    QThread *m_thread = nullptr;
    CaptureWorker *m_worker = nullptr;
    // Each start is a session; answers of an earlier one are ignored.
    int m_session = 0;
    bool m_active = false;
    QTimer m_openWatch;
    QTimer m_soundWatch;
};
