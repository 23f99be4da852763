/*
 * Builds the menu that a right-click on a named tile opens and carries out its actions: recording
 * a name, playing it back and deleting it. Each action's lambda holds its own copies of the set
 * name, tile, picture and name, and calls back into this object. Recordings are reached through a
 * VoiceStore made on the Game Sets folder at each use, so nothing about them is held here. Only
 * one Record Name window is kept, in a QPointer that becomes null once that window is destroyed.
 */
#include "maintenance/TileRecordings.h"

#include "data/GameSetFiles.h"
#include "maintenance/RecordName.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "platform/VoicePlayer.h"
#include "voice/VoiceStore.h"

#include <QMenu>

const QString TileRecordings::RecordCaption = QStringLiteral("Record Name…");
const QString TileRecordings::PlayCaption = QStringLiteral("Play Recording");
const QString TileRecordings::DeleteCaption = QStringLiteral("Delete Recording");

TileRecordings::TileRecordings(Services &services, const GameSetFiles &files, QWidget &window)
    : QObject(&window)
    , m_services(services)
    , m_files(files)
    , m_window(window)
{
}

QMenu *TileRecordings::menuFor(const QString &setName, int tile, const QImage &picture, const QString &name)
{
    // A recording is stored under the set's title and the tile, so there is no menu for a tile
    // without a name, a set without a title, or a set not yet written to disk.
    if (name.isEmpty() || setName.isEmpty() || !m_files.exists(setName))
        return nullptr;
    auto *menu = new QMenu(&m_window);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The captures are copies, so the caller's strings and image may go away while the menu is
    // open. With this object as context, the connection is dropped if this object is destroyed
    // first.
    connect(menu->addAction(RecordCaption), &QAction::triggered, this,
            [=, this] { openRecorder(setName, tile, picture, name); });
    // Whether a recording exists is checked once, when the menu is built.
    if (VoiceStore(m_files.folder()).has(setName, tile)) {
        connect(menu->addAction(PlayCaption), &QAction::triggered, this, [=, this] { playRecording(setName, tile); });
        connect(menu->addAction(DeleteCaption), &QAction::triggered, this,
                [=, this] { deleteRecording(setName, tile, name); });
    }
    return menu;
}

RecordName *TileRecordings::openRecorder(const QString &setName, int tile, const QImage &picture, const QString &name)
{
    // An open Record Name window is closed before the next one is made, so at most one is shown.
    if (m_recorder)
        m_recorder->close();
    m_recorder = new RecordName(m_services, m_files, setName, tile, picture, name, &m_window);
    // Over the middle of the Game Maintenance window.
    const QRect over = m_window.frameGeometry();
    // For example, a frame centred at (800, 450) and a recorder of 400 by 200 give a top-left
    // corner of (600, 350).
    m_recorder->move(over.center() - QPoint(m_recorder->width() / 2, m_recorder->height() / 2));
    m_recorder->show();
    m_recorder->raise();
    m_recorder->activateWindow();
    return m_recorder;
}

RecordName *TileRecordings::recorder() const
{
    return m_recorder;
}

void TileRecordings::playRecording(const QString &setName, int tile)
{
    const std::optional<VoiceClip> clip = VoiceStore(m_files.folder()).load(setName, tile);
    // If there is no recording, or it cannot be read, nothing plays and nothing is shown.
    if (!clip)
        return;
    m_services.voicePlayer.stop();
    m_services.voicePlayer.play(*clip);
}

void TileRecordings::deleteRecording(const QString &setName, int tile, const QString &name)
{
    if (!m_services.messages.confirm(&m_window, QStringLiteral("Do you really want to delete the recording of ") + name
                                                    + QLatin1Char('?')))
        return;
    // This runs only after the user confirms; a recording that cannot be removed is reported by
    // its tile's name.
    if (!VoiceStore(m_files.folder()).remove(setName, tile))
        m_services.messages.showMessage(&m_window, QStringLiteral("Sorry, the recording of ") + name
                                                       + QStringLiteral(" could not be deleted."));
}

void TileRecordings::forgetTile(const QString &setName, int tile)
{
    // There is no confirmation here, because the caller has already changed the picture, and no
    // name is passed for the message to use.
    if (!VoiceStore(m_files.folder()).remove(setName, tile))
        m_services.messages.showMessage(
            &m_window, QStringLiteral("Sorry, the recording of this Image could not be deleted.  Please check that "
                                      "the Game Sets folder can be written to."));
}
