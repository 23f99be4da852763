// Times the import of a 12-megapixel JPEG (4000 by 3000, EXIF orientation "turn clockwise"),
// as "Load Image" does it: decoded at reduced size, turned upright, stretched to 200 by 200.
// For comparison it also times a full-size decode followed by the same turn and stretch.

#include "JpegSamples.h"
#include "maintenance/ImageImport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
struct Figures
{
    double median;
    double fastest;
    double slowest;
};

Figures measure(int runs, const std::function<void()> &work)
{
    work();   // the first run loads the image plugins
    std::vector<double> times;
    for (int k = 0; k < runs; ++k) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}

void print(const char *what, const Figures &figures)
{
    std::printf("%-44s median %7.1f ms   fastest %7.1f ms   slowest %7.1f ms\n", what, figures.median, figures.fastest,
                figures.slowest);
}
}

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const int runs = 25;
    const QSize photoSize(4000, 3000);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("phone-photo.jpg"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(JpegSamples::withOrientation(JpegSamples::encode(JpegSamples::photoLike(photoSize, 16), 90), 6));
    }
    std::printf("Photo: %d by %d pixels (%.1f megapixels), %.2f MB, EXIF orientation 6\n", photoSize.width(),
                photoSize.height(), photoSize.width() * photoSize.height() / 1e6, QFile(path).size() / 1e6);
    std::printf("%d runs each, after one warm-up run\n\n", runs);

    QImage tile;
    print("import (reduced-size decode, upright, 200x200)",
          measure(runs, [&] { tile = ImageImport::load(path).picture; }));
    if (tile.size() != QSize(200, 200))
        return 1;

    print("full-size decode, then upright and 200x200", measure(runs, [&] {
              QImageReader reader(path);
              reader.setAutoTransform(true);
              const QImage full = reader.read();
              tile = full.scaled(200, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
          }));
    return tile.size() == QSize(200, 200) ? 0 : 1;
}
