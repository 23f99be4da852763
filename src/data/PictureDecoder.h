#pragma once

#include <QByteArray>
#include <QImage>

#include <chrono>
#include <functional>

class QImageReader;

// Decoding a picture held in memory with its cost bounded, whatever the bytes say: in memory
// (Qt's allocation limit), in scans (each scan of a progressive JPEG sends the decoder over the
// whole picture again, so a few hundred thousand tiny ones keep it busy for minutes), in time,
// and by the program's ending (see Interruption). No widgets and nothing shared: safe to call
// from any thread.
namespace PictureDecoder {

// The most bytes of a picture file that are read into memory to be decoded.
inline constexpr qint64 MaxFileBytes = qint64(128) * 1024 * 1024;
// Real JPEGs have at most a few dozen scans; more than this is a damaged or hostile file.
inline constexpr int MaxJpegScans = 300;
// No decode may take longer; a picture that needs more is treated as damaged.
inline constexpr std::chrono::milliseconds Budget{2000};
// A decode gives up for the program's ending only once it has run this long: every ordinary
// picture is decoded whole (a built-in set installed during a start-up cut short by a logout is
// written whole, not left out), and only a long decode delays the ending, by this much at most.
inline constexpr std::chrono::milliseconds InterruptionGrace{300};

// What the segments of JPEG bytes hold, walked from the start-of-image marker.
struct JpegLayout
{
    bool isJpeg = false;     // starts with the start-of-image marker
    bool complete = false;   // reaches the end-of-image marker through whole segments
    int scans = 0;           // start-of-scan segments met on the way
};
JpegLayout walkJpeg(const QByteArray &bytes);

enum class Outcome {
    Decoded,
    TooManyScans,   // refused before decoding
    OverBudget,     // given up when the time was up
    Interrupted,    // given up because the program is ending, after InterruptionGrace
    Failed,         // the decoder could not make a picture of it
};

struct Result
{
    QImage image;   // null unless Decoded
    Outcome outcome = Outcome::Failed;
};

// Decodes the bytes with Qt's image readers (any format they know, the file's own contents
// deciding). configure, if given, sets the reader up before the picture is read (a scaled size,
// a clip, transformations); it may read the header through the reader, under the same bounds,
// and refuses the picture (Failed) by returning false.
//
// A decode cut short by the bounds still finishes its output pass over what it has: keep the
// output small (a scaled size, a clip) where the pictures may be large.
Result decode(const QByteArray &bytes, const std::function<bool(QImageReader &)> &configure = {},
              std::chrono::milliseconds budget = Budget);

}
