#pragma once

#include "platform/Microphone.h"
#include "voice/VoiceClip.h"
#include "voice/VoiceTake.h"

#include <QImage>
#include <QWidget>

#include <optional>

class BorderFrame;
class GameSetFiles;
class PictureCanvas;
class QLabel;
class QProgressBar;
class QPushButton;
struct Services;

// The "Record Name" window: the host says a tile's name once into the desktop's microphone, hears
// it back and keeps it; the Game Window then calls that tile in this voice. A take stops by itself
// after five seconds and is trimmed and levelled before it can be kept. It opens over the Game
// Maintenance window, which waits meanwhile; whatever goes wrong is said in this window, and
// nothing is stored until "Keep".
class RecordName : public QWidget
{
    Q_OBJECT
public:
    enum class State {
        Ready,      // nothing recorded yet, or the last try failed
        Starting,   // waiting for the microphone
        Recording,
        Recorded,   // a take that can be played and kept
    };

    static const QString ReadyText;
    static const QString StartingText;
    static const QString RecordingText;
    static const QString NoMicrophoneText;
    static const QString CannotOpenText;
    static const QString LostText;
    static const QString SilentText;
    static const QString SaveFailedText;
    static const QString SetGoneText;
    // "Recorded 1.2 seconds. ..."
    static QString recordedText(double seconds);

    RecordName(Services &services, const GameSetFiles &files, const QString &setName, int tile, const QImage &picture,
               const QString &name, QWidget *parent = nullptr);
    ~RecordName() override;

    void Record_Action();
    void Stop_Action();
    void Play_Action();
    void Keep_Action();
    void Cancel_Action();
    // Space: starts a take, or ends the one being recorded.
    void toggleRecording();

    State state() const { return m_state; }
    QString statusText() const;
    // The take as it would be kept; nothing before a good one is recorded.
    const std::optional<VoiceClip> &take() const { return m_kept; }

    BorderFrame *Rectangle1 = nullptr;
    PictureCanvas *Canvas1 = nullptr;
    QLabel *ImageName = nullptr;
    QLabel *Status = nullptr;
    QProgressBar *Level = nullptr;
    QPushButton *Record = nullptr;
    QPushButton *Stop = nullptr;
    QPushButton *Play = nullptr;
    QPushButton *Keep = nullptr;
    QPushButton *Cancel = nullptr;

Q_SIGNALS:
    // The recording of the tile was stored.
    void kept(int tile);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls(QWidget *content);
    void onStarted(int sampleRate);
    void onCaptured(const QList<qint16> &samples);
    void onFailed(Microphone::Problem problem);
    void finishTake();
    void setState(State state);
    void showStatus(const QString &text, bool problem = false);
    // The one the tile has already, which "Play" plays until there is a new take.
    std::optional<VoiceClip> storedRecording() const;

    Services &m_services;
    const GameSetFiles &m_files;
    QString m_setName;
    int m_tile;
    State m_state = State::Ready;
    VoiceTake m_recording;
    std::optional<VoiceClip> m_kept;
};
