#pragma once

#include <QByteArray>

// Compressed bodies for the hostile and the well-behaved update servers of the tests.
namespace Compression {
// The bytes as a gzip stream, or as a zlib stream (HTTP's "deflate") when gzip is false.
QByteArray compressed(const QByteArray &bytes, bool gzip = true);
// A gzip stream of that many zero bytes, made without ever holding them: a compression bomb.
QByteArray gzipZeros(qint64 size);
}
