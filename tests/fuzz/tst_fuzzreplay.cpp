// Runs every stored input of every fuzz target through the target once: the seed corpora taken
// from real files and the inputs that once found a fault. A fault shows as a broken property
// (the target aborts) or, in the sanitizer configuration, as a sanitizer report.
#include "TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <cstddef>
#include <cstdint>

int fuzz_preferences(const std::uint8_t *data, std::size_t size);
int fuzz_names(const std::uint8_t *data, std::size_t size);
int fuzz_updaterecord(const std::uint8_t *data, std::size_t size);
int fuzz_composite(const std::uint8_t *data, std::size_t size);
int fuzz_loadimage(const std::uint8_t *data, std::size_t size);
int fuzz_savedgame(const std::uint8_t *data, std::size_t size);
int fuzz_voice(const std::uint8_t *data, std::size_t size);

namespace {
using Target = int (*)(const std::uint8_t *, std::size_t);

struct NamedTarget
{
    const char *name;
    Target run;
};

const NamedTarget Targets[] = {
    {"preferences", fuzz_preferences},
    {"names", fuzz_names},
    {"updaterecord", fuzz_updaterecord},
    {"composite", fuzz_composite},
    {"loadimage", fuzz_loadimage},
    {"savedgame", fuzz_savedgame},
    {"voice", fuzz_voice},
};
}

class tst_fuzzreplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyStoredInputKeepsItsTargetsProperties_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("path");
        for (int t = 0; t < int(std::size(Targets)); ++t) {
            const QString name = QString::fromLatin1(Targets[t].name);
            int found = 0;
            for (const char *kind : {"corpus", "regressions"}) {
                const QString folder =
                    QStringLiteral(MARVELO_FUZZ_INPUTS "/") + QLatin1String(kind) + QLatin1Char('/') + name;
                QDirIterator inputs(folder, QDir::Files);
                while (inputs.hasNext()) {
                    const QString path = inputs.next();
                    const QString row =
                        name + QLatin1Char('/') + QLatin1String(kind) + QLatin1Char('/') + QFileInfo(path).fileName();
                    QTest::newRow(qPrintable(row)) << t << path;
                    ++found;
                }
            }
            // A target without inputs would pass here while testing nothing.
            if (found == 0)
                qFatal("no stored inputs for the fuzz target %s", Targets[t].name);
        }
    }

    void everyStoredInputKeepsItsTargetsProperties()
    {
        QFETCH(int, target);
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray bytes = file.readAll();
        QCOMPARE(
            Targets[target].run(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())),
            0);
    }
};

MARVELO_TEST_MAIN(tst_fuzzreplay)
#include "tst_fuzzreplay.moc"
