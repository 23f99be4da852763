/*
 * Runs the Record Name window as a state machine over State. Record_Action asks the microphone in
 * Services to start (Starting). onStarted begins a VoiceTake at the reported rate (Recording).
 * onCaptured feeds it samples and the level bar until the take is full or Stop is pressed.
 * finishTake then processes the take into m_kept (Recorded), or goes back to Ready when nothing
 * usable is left. Each microphone slot ignores signals that its state does not expect. Only
 * Keep_Action writes to the VoiceStore, after which it emits kept and closes; setState decides
 * which buttons can be used after each change.
 */
#include "maintenance/RecordName.h"

#include "data/GameSetFiles.h"
#include "data/TileGrid.h"
#include "platform/Services.h"
#include "platform/VoicePlayer.h"
#include "voice/VoiceProcessing.h"
#include "voice/VoiceStore.h"
#include "widgets/BorderFrame.h"
#include "widgets/Controls.h"
#include "widgets/DefaultButton.h"
#include "widgets/PictureCanvas.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

const QString RecordName::ReadyText =
    QStringLiteral("Press Record (or Space) and say the name.\nRecording stops by itself after 5 seconds.");
const QString RecordName::StartingText = QStringLiteral("Starting the microphone…");
const QString RecordName::RecordingText =
    QStringLiteral("Recording: say the name now.\nPress Stop (or Space) when you are done.");
// The lines are broken by hand; the status label they go into is 275 by 66 pixels.
const QString RecordName::NoMicrophoneText =
    QStringLiteral("No microphone was found. Connect one, or\nallow Marvelo to use it in the desktop's\nsettings, "
                   "and press Record again.");
const QString RecordName::CannotOpenText =
    QStringLiteral("The microphone could not be started. Check\nthat Marvelo may use it and that no other\nprogram "
                   "holds it, and press Record again.");
const QString RecordName::LostText =
    QStringLiteral("The microphone went away while recording,\nand nothing was kept. Connect it again\nand press "
                   "Record.");
const QString RecordName::SilentText =
    QStringLiteral("Nothing was heard, and nothing was kept.\nCheck that the microphone is on and not\nmuted, and "
                   "press Record again.");
const QString RecordName::SaveFailedText =
    QStringLiteral("Sorry, the recording could not be saved.\nPlease check that the Game Sets folder can\nbe written "
                   "to and that the disk is not full.");
const QString RecordName::SetGoneText =
    QStringLiteral("The Game Set of this Image has been\ndeleted, so the recording was not kept.");

QString RecordName::recordedText(double seconds)
{
    // The seconds are shown with one decimal, so 3.07 appears as "Recorded 3.1 seconds."
    return QStringLiteral(
               "Recorded %1 seconds.\nPress Keep (or Return) to keep it, Play to\nhear it, or Record to try again.")
        .arg(seconds, 0, 'f', 1);
}

// m_recording is sized by MaxTakeSeconds; its add() reports when the take is full, and onCaptured
// then ends the take.
RecordName::RecordName(Services &services, const GameSetFiles &files, const QString &setName, int tile,
                       const QImage &picture, const QString &name, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_services(services)
    , m_files(files)
    , m_setName(setName)
    , m_tile(tile)
    , m_recording(VoiceProcessing::MaxTakeSeconds)
{
    setObjectName(QStringLiteral("RecordName"));
    setWindowTitle(QStringLiteral("Record Name"));
    // With CustomizeWindowHint and only these hints, the window has a title bar, system menu and
    // close button, but no minimize or maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // The Game Maintenance window waits, so that the tile cannot be renamed or deleted under it.
    setWindowModality(Qt::WindowModal);
    // Every close deletes the window, so the destructor follows each close.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(430, 190);
    buildControls(this);
    DefaultButton::enableReturnKey(this);

    Canvas1->setPicture(TileGrid::thumbnail(picture), picture);
    Canvas1->setAccessibleName(QStringLiteral("Picture of ") + name);
    ImageName->setText(name);

    // These signals arrive whatever asked the microphone to start, so each slot below checks
    // m_state before acting.
    Microphone &microphone = m_services.microphone;
    connect(&microphone, &Microphone::started, this, &RecordName::onStarted);
    connect(&microphone, &Microphone::captured, this, &RecordName::onCaptured);
    connect(&microphone, &Microphone::failed, this, &RecordName::onFailed);

    setState(State::Ready);
    showStatus(ReadyText);
}

RecordName::~RecordName()
{
    // closeEvent normally sets Ready first; this covers a window deleted while a take is still
    // starting or running.
    if (m_state == State::Starting || m_state == State::Recording)
        m_services.microphone.stop();
}

void RecordName::buildControls(QWidget *content)
{
    Rectangle1 = new BorderFrame(content);
    Rectangle1->setGeometry(20, 20, 95, 95);
    Canvas1 = new PictureCanvas(content);
    Canvas1->setGeometry(21, 21, 93, 93);
    Rectangle1->holdCanvas(Canvas1);

    ImageName = Controls::label(content, QString(), QRect(135, 20, 275, 28), Controls::bold(content->font(), 20),
                                Qt::AlignLeft | Qt::AlignVCenter);
    ImageName->setAccessibleName(QStringLiteral("Image Name"));
    Status =
        Controls::label(content, QString(), QRect(135, 52, 275, 66), content->font(), Qt::AlignLeft | Qt::AlignTop);
    Level = new QProgressBar(content);
    Level->setGeometry(135, 122, 275, 14);
    Level->setRange(0, 100);
    Level->setValue(0);
    Level->setTextVisible(false);
    Level->setAccessibleName(QStringLiteral("Recording level"));

    Record = Controls::button(content, QStringLiteral("Record"), QRect(20, 148, 70, 22));
    Stop = Controls::button(content, QStringLiteral("Stop"), QRect(100, 148, 70, 22));
    Play = Controls::button(content, QStringLiteral("Play"), QRect(180, 148, 70, 22));
    Keep = Controls::button(content, QStringLiteral("Keep"), QRect(260, 148, 70, 22));
    Cancel = Controls::button(content, QStringLiteral("Cancel"), QRect(340, 148, 70, 22));
    connect(Record, &QPushButton::clicked, this, &RecordName::Record_Action);
    connect(Stop, &QPushButton::clicked, this, &RecordName::Stop_Action);
    connect(Play, &QPushButton::clicked, this, &RecordName::Play_Action);
    connect(Keep, &QPushButton::clicked, this, &RecordName::Keep_Action);
    connect(Cancel, &QPushButton::clicked, this, &RecordName::Cancel_Action);

    // Space belongs to recording wherever the focus is, so the host can keep looking at the room.
    auto *space = new QShortcut(QKeySequence(Qt::Key_Space), this);
    connect(space, &QShortcut::activated, this, &RecordName::toggleRecording);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &RecordName::Cancel_Action);
}

void RecordName::Record_Action()
{
    // Ignored while a take is starting or running, so a second press cannot start the microphone
    // twice.
    if (m_state == State::Starting || m_state == State::Recording)
        return;
    // A new try replaces the last take, and nothing plays over the microphone.
    m_services.voicePlayer.stop();
    m_kept.reset();
    setState(State::Starting);
    showStatus(StartingText);
    m_services.microphone.start();
}

void RecordName::Stop_Action()
{
    // Stop while Starting cancels the take: nothing has been captured yet, so the window returns
    // to Ready without finishTake.
    if (m_state == State::Starting) {
        m_services.microphone.stop();
        setState(State::Ready);
        showStatus(ReadyText);
    } else if (m_state == State::Recording) {
        finishTake();
    }
}

void RecordName::toggleRecording()
{
    if (m_state == State::Starting || m_state == State::Recording)
        Stop_Action();
    else
        Record_Action();
}

void RecordName::Play_Action()
{
    if (m_state == State::Starting || m_state == State::Recording)
        return;
    // A fresh take plays if there is one, otherwise the recording stored for the tile; with
    // neither, Play does nothing.
    const std::optional<VoiceClip> clip = m_kept ? m_kept : storedRecording();
    if (!clip)
        return;
    m_services.voicePlayer.stop();
    m_services.voicePlayer.play(*clip);
}

void RecordName::Keep_Action()
{
    if (m_state != State::Recorded || !m_kept)
        return;
    // The set manager stays usable meanwhile and may have deleted the set.
    if (!m_files.exists(m_setName)) {
        showStatus(SetGoneText, true);
        return;
    }
    // After a failed save the window stays in Recorded and keeps m_kept, so Keep can be tried
    // again.
    if (!VoiceStore(m_files.folder()).save(m_setName, m_tile, *m_kept)) {
        showStatus(SaveFailedText, true);
        return;
    }
    // kept is emitted while the window is still open, and close() then ends it.
    Q_EMIT kept(m_tile);
    close();
}

void RecordName::Cancel_Action()
{
    close();
}

void RecordName::closeEvent(QCloseEvent *event)
{
    // Setting m_state to Ready here keeps the destructor from stopping the microphone a second
    // time.
    if (m_state == State::Starting || m_state == State::Recording) {
        m_services.microphone.stop();
        m_state = State::Ready;
    }
    m_services.voicePlayer.stop();
    QWidget::closeEvent(event);
}

void RecordName::onStarted(int sampleRate)
{
    // A start that arrives after Stop has already cancelled the take is ignored.
    if (m_state != State::Starting)
        return;
    // begin receives the sample rate the microphone actually opened with.
    m_recording.begin(sampleRate);
    setState(State::Recording);
    showStatus(RecordingText);
}

void RecordName::onCaptured(const QList<qint16> &samples)
{
    if (m_state != State::Recording)
        return;
    const bool full = m_recording.add(samples);
    // The level is scaled to the bar's 0 to 100 range; 0.42 shows as 42.
    Level->setValue(int(m_recording.level() * 100));
    // A full take ends the same way Stop ends a recording, which keeps takes within
    // MaxTakeSeconds.
    if (full)
        finishTake();
}

void RecordName::onFailed(Microphone::Problem problem)
{
    // A failure that arrives in Ready or Recorded leaves the take and the status text as they are.
    if (m_state != State::Starting && m_state != State::Recording)
        return;
    // Any partial take is dropped: the state goes to Ready without finishTake, and m_kept stays
    // empty because Record_Action reset it.
    setState(State::Ready);
    switch (problem) {
    case Microphone::Problem::NoMicrophone:
        showStatus(NoMicrophoneText, true);
        break;
    case Microphone::Problem::CannotOpen:
        showStatus(CannotOpenText, true);
        break;
    case Microphone::Problem::Lost:
        showStatus(LostText, true);
        break;
    }
}

void RecordName::finishTake()
{
    // process returns nothing when the take holds nothing usable, and the window then goes back to
    // Ready with SilentText.
    m_services.microphone.stop();
    m_kept = VoiceProcessing::process(m_recording.clip());
    if (!m_kept) {
        setState(State::Ready);
        showStatus(SilentText, true);
        return;
    }
    setState(State::Recorded);
    showStatus(recordedText(m_kept->seconds()));
}

void RecordName::setState(State state)
{
    m_state = state;
    // busy covers both microphone states: only Stop is enabled then, and in every other state the
    // level bar is reset to 0.
    const bool busy = state == State::Starting || state == State::Recording;
    if (!busy)
        Level->setValue(0);
    Record->setEnabled(!busy);
    Stop->setEnabled(busy);
    // In Ready, Play is enabled only when the tile already has a stored recording, so every change
    // of state reads the VoiceStore once here.
    Play->setEnabled(state == State::Recorded || (state == State::Ready && storedRecording()));
    Keep->setEnabled(state == State::Recorded);
    // Keep is the default button only in Recorded, so Return keeps a take then, as recordedText
    // tells the user.
    if (state == State::Recorded)
        DefaultButton::make(Keep);
    else
        DefaultButton::takeAway(Keep);
}

void RecordName::showStatus(const QString &text, bool problem)
{
    Status->setText(text);
    // Problems are shown in red; any other text goes back to the palette's window-text colour, so
    // a red message does not carry over.
    Controls::setTextColour(Status, problem ? QColor(0xff, 0x00, 0x00) : palette().color(QPalette::WindowText));
}

QString RecordName::statusText() const
{
    return Status->text();
}

std::optional<VoiceClip> RecordName::storedRecording() const
{
    // A VoiceStore is made for the Game Sets folder on each call and asked for this set's tile, so
    // nothing is cached here.
    return VoiceStore(m_files.folder()).load(m_setName, m_tile);
}
