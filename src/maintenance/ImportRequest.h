#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QMimeData;

// What a drop or the clipboard offers the Game Maintenance window: files and folders (as a file
// manager puts them: "text/uri-list", often with the paths as text beside, or the list of copied
// files of GNOME's file manager), or one picture (copied in a web browser). Plain text alone is
// none of these, and stays text for the field that has the focus.
struct ImportRequest
{
    QStringList paths;     // local files and folders, in the order given, each once
    QStringList remote;    // addresses that are no file on this computer, when there is no picture
    QByteArray picture;    // the encoded picture, when no file is offered
    QString pictureName;   // what the picture's page called it, if anything; a text, not a file name

    // Nothing that could give a picture: the caller leaves the data to whatever takes text.
    bool isEmpty() const { return paths.isEmpty() && remote.isEmpty() && picture.isEmpty(); }

    static ImportRequest fromMimeData(const QMimeData &data);
    // Whether the data may hold files or a picture, judged by its formats alone: a drag asks
    // this while it moves, before any data is fetched from its source.
    static bool mayHold(const QMimeData &data);
};
