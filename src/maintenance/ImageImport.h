#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Turns a JPEG file chosen by the user into a tile picture: read into memory, decoded at reduced
// size (the JPEG decoder scales while decoding, so a phone photo costs a fraction of a full
// decode) within the bounds of PictureDecoder, turned upright by its EXIF orientation and
// stretched to the tile size, the aspect ratio not kept. No widgets and nothing shared: load and
// decode may run on any thread.
namespace ImageImport {

enum class Failure {
    None,
    Unreadable,   // the file cannot be opened, or it changed while it was read
    Empty,
    NotJpeg,
    Incomplete,    // truncated: the decoder would fill the missing part with grey
    TooLarge,      // beyond the image allocation limit even at reduced size, or a file beyond the read limit
    Undecodable,   // damaged: the decoder failed, or it would have taken too many scans or too long
    NotPicture,    // no picture format Qt can decode
};

struct Result
{
    QImage picture;   // exactly the requested size, 32 bits per pixel; null on failure
    Failure failure = Failure::None;
};

inline constexpr QSize TileSize{200, 200};

Result load(const QString &path, QSize size = TileSize);
Result decode(const QByteArray &bytes, QSize size = TileSize);
// Any picture Qt can decode (PNG, WebP, GIF's first frame, BMP and the like), cut and scaled as
// decode does; JPEG bytes go through decode itself, so the tile is the one "Load Image" makes.
// Safe to call from several threads at once.
Result decodeAnyFormat(const QByteArray &bytes, QSize size = TileSize);

// Whether the bytes run from the start-of-image marker through every segment to the
// end-of-image marker.
bool isCompleteJpeg(const QByteArray &bytes);

// What to tell the user; fileName is shown as it is.
QString message(Failure failure, const QString &fileName);

}
