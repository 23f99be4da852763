#pragma once

#include <QList>
#include <QObject>

// Taking sound from the desktop's default input. Every answer comes later, through the signals;
// nothing here ever waits for the device.
class Microphone : public QObject
{
    Q_OBJECT
public:
    enum class Problem {
        NoMicrophone,   // the desktop offers no input at all (or none that this program may see)
        CannotOpen,     // there is one, but it refused to start or did not answer
        Lost,           // it went away, or stopped delivering, while recording
    };
    Q_ENUM(Problem)

    using QObject::QObject;

    // Starts capturing: started() once sound comes in, or failed().
    virtual void start() = 0;
    // Stops capturing; nothing more is reported for this start.
    virtual void stop() = 0;

Q_SIGNALS:
    // Sound is coming in, as mono 16-bit samples at this rate.
    void started(int sampleRate);
    void captured(const QList<qint16> &samples);
    // Capturing ended (or never began) for this reason; nothing more is reported for this start.
    void failed(Microphone::Problem problem);
};
