/*
 * Builds compressed bodies with zlib. compressed deflates the whole buffer in one call, while
 * gzipZeros streams zeros from one megabyte block through a small buffer, so the full size is
 * never held in memory.
 */
#include "Compression.h"

#include <zlib.h>

#include <algorithm>

namespace Compression {

QByteArray compressed(const QByteArray &bytes, bool gzip)
{
    z_stream stream{};
    // Window bits of 15 give a zlib wrapper, and adding 16 makes zlib write a gzip header and
    // trailer instead.
    deflateInit2(&stream, 9, Z_DEFLATED, gzip ? 15 + 16 : 15, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    // deflateBound sized the output for the worst case, so one Z_FINISH call ends the stream, and
    // total_out trims the spare bytes.
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray gzipZeros(qint64 size)
{
    z_stream stream{};
    // Run-length matching finds the same longest matches in zeros as the full search, many
    // times faster.
    deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_RLE);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray out;
    char buffer[64 * 1024];
    for (qint64 left = size;;) {
        const qint64 piece = std::min<qint64>(left, zeros.size());
        left -= piece;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        stream.avail_in = uInt(piece);
        // With size 0 the first pass already finishes, which gives a gzip stream of no bytes. The
        // inner loop keeps draining while deflate fills the whole buffer.
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer);
            stream.avail_out = sizeof buffer;
            result = deflate(&stream, flush);
            out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        } while (stream.avail_out == 0);
        if (result == Z_STREAM_END)
            break;
    }
    deflateEnd(&stream);
    return out;
}

}
