// "Load Image" in the Game Maintenance window: any file the user picks is either refused with a
// reason or becomes a 200 by 200 tile picture, the same whether it is read from memory or from
// the file. The completeness check walks the JPEG's segments itself, so it runs on the fuzzer's
// own buffer, where a read past the end is caught.
#include "FuzzScratch.h"
#include "FuzzTarget.h"

#include "maintenance/ImageImport.h"

MARVELO_FUZZ_TARGET(loadimage)
{
    const FuzzScratch &scratch = FuzzScratch::instance();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    const bool complete = ImageImport::isCompleteJpeg(bytes);
    const ImageImport::Result decoded = ImageImport::decode(bytes);
    FUZZ_CHECK(decoded.picture.isNull() == (decoded.failure != ImageImport::Failure::None));
    if (decoded.failure == ImageImport::Failure::None) {
        FUZZ_CHECK(complete);
        FUZZ_CHECK(decoded.picture.size() == ImageImport::TileSize);
        FUZZ_CHECK(decoded.picture.format() == QImage::Format_RGB32);
    } else {
        FUZZ_CHECK(!ImageImport::message(decoded.failure, QStringLiteral("photo.jpg")).isEmpty());
    }

    const ImageImport::Result loaded = ImageImport::load(scratch.write(QStringLiteral("photo.jpg"), data, size));
    FUZZ_CHECK(loaded.failure == decoded.failure);
    FUZZ_CHECK(loaded.picture == decoded.picture);
    return 0;
}
