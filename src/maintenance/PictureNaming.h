#pragma once

#include <QString>

// Names for pictures that arrive without one being typed, made the way a user would have typed
// them into the name field.
namespace PictureNaming {

// The file name without its last extension ("beach.2023.jpg" keeps "beach.2023"); a name that is
// all extension (".jpg") is kept whole.
QString stem(const QString &fileName);

// "_" and "-" read as spaces, runs of spaces made one and the ends trimmed, commas and control
// characters dropped (the names file separates names by commas and holds one line), then cut to
// the characters the name field accepts. May be empty ("___").
QString fromText(const QString &text, int limit);

// fromText of the file name's stem.
QString fromFileName(const QString &fileName, int limit);

// The text cut to at most limit UTF-16 units, as the name field cuts what is typed or pasted
// into it, except that a character written as two units is never cut in half.
QString cut(const QString &text, int limit);

// The name a picture gets when nothing is left of its file name: "Image" and the tile's number
// as people count (tile 0 is "Image 1").
QString fallback(int tile);

}
