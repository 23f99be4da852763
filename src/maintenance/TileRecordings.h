#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

class GameSetFiles;
class QMenu;
class QWidget;
class RecordName;
struct Services;

// The recorded names of the tiles on the Game Maintenance window's board: the menu a right-click
// on a tile opens, the Record Name window, and keeping each recording with its tile: a renamed
// tile keeps it, a tile whose picture is deleted or replaced loses it.
class TileRecordings : public QObject
{
    Q_OBJECT
public:
    static const QString RecordCaption;
    static const QString PlayCaption;
    static const QString DeleteCaption;

    // window is the Game Maintenance window, over which the menu and the Record Name window open.
    TileRecordings(Services &services, const GameSetFiles &files, QWidget &window);

    // The tile's menu: "Record Name…", and "Play Recording" and "Delete Recording" when it has a
    // recording. Null when the tile cannot have one: it has no name, or its set is not stored (yet).
    // The menu deletes itself once closed.
    QMenu *menuFor(const QString &setName, int tile, const QImage &picture, const QString &name);

    RecordName *openRecorder(const QString &setName, int tile, const QImage &picture, const QString &name);
    void playRecording(const QString &setName, int tile);
    void deleteRecording(const QString &setName, int tile, const QString &name);
    // The tile's picture was deleted or replaced: its recording no longer fits it.
    void forgetTile(const QString &setName, int tile);

    // The Record Name window while it is open.
    RecordName *recorder() const;

private:
    Services &m_services;
    const GameSetFiles &m_files;
    QWidget &m_window;
    QPointer<RecordName> m_recorder;
};
