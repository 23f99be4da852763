// Faults injected into every save of a user's file (a game set's composite picture and names
// file, the preferences file): a full disk, a folder or file the program may not write, and the
// process killed while it saves. The saves run in a helper process, so that the fault hits a
// program saving exactly as Marvelo does and not the test itself. After every fault the previous
// file must be intact and readable, the failure reported to the caller, and no temporary file left
// once the program has started again.
#include "Fixtures.h"
#include "SaveVariants.h"
#include "TestMain.h"
#include "TestPlatform.h"

#include "app/App.h"
#include "data/DataFolder.h"
#include "data/GameSetFiles.h"
#include "data/prefModule.h"
#include "maintenance/GameSets.h"
#include "maintenance/MaintenanceWindows.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <map>

using SaveVariants::Kind;

namespace {
constexpr int HelperSaved = 0;
constexpr int HelperFailed = 3;
constexpr uid_t Nobody = 65534;

enum class Fault {
    FileSizeLimit,    // RLIMIT_FSIZE: writes past the limit fail as on a full disk, root included
    FullFileSystem,   // a small tmpfs filled up: the real ENOSPC
    ReadOnlyFolder,
    ReadOnlyFile,
};

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString helperPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/marvelo_save_helper");
}

// Everything below the data folder but the three files a save may leave.
QStringList strayFiles(const QString &root)
{
    QStringList stray;
    QDirIterator it(SaveVariants::dataFolder(root), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        bool expected = false;
        for (const Kind kind : {Kind::Composite, Kind::Names, Kind::Preferences})
            expected = expected || path == SaveVariants::target(kind, root);
        if (!expected)
            stray.append(path);
    }
    return stray;
}

// This process's own writes fail past the given size while the object lives, as on a full disk.
class FullDisk
{
public:
    explicit FullDisk(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_previous.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        ::signal(SIGXFSZ, m_previousHandler);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    rlimit m_previous{};
    sighandler_t m_previousHandler = nullptr;
};

// The file reads back through the program's own reader as the given version.
bool readsBackAs(Kind kind, const QString &root, const QString &referenceRoot)
{
    switch (kind) {
    case Kind::Composite: {
        const QImage picture = GameSetFiles::loadPicture(SaveVariants::target(kind, root));
        return !picture.isNull() && picture == GameSetFiles::loadPicture(SaveVariants::target(kind, referenceRoot));
    }
    case Kind::Names: {
        const GameSetFiles files(SaveVariants::gameSetsFolder(root));
        return files.isComplete(QStringLiteral("Zoo"))
               && files.readNames(QStringLiteral("Zoo"))
                      == GameSetFiles(SaveVariants::gameSetsFolder(referenceRoot)).readNames(QStringLiteral("Zoo"));
    }
    case Kind::Preferences:
        break;
    }
    prefModule read;
    read.loadPrefs(SaveVariants::target(kind, root));
    prefModule reference;
    reference.loadPrefs(SaveVariants::target(kind, referenceRoot));
    return read.gDirectives.size() == 4 && read.CurrentGameSet == reference.CurrentGameSet
           && read.Window1Top == reference.Window1Top && read.PrintBatchSize == reference.PrintBatchSize;
}
}

class tst_faultinjection : public QObject
{
    Q_OBJECT

private:
    // Each version of each file as a clean save writes it.
    QTemporaryDir m_references[2];
    int m_faults = 0;

    QString referenceRoot(int version) const { return m_references[version].path(); }
    QByteArray reference(Kind kind, int version) const
    {
        return contentOf(SaveVariants::target(kind, referenceRoot(version)));
    }

    // A fresh root that the helper can reach after dropping its privileges, holding version 0 as
    // the helper saves it (a process without a screen encodes pictures with another resolution).
    static bool prepareRoot(const QString &root, Kind kind)
    {
        return QFile::setPermissions(root, QFileDevice::Permissions(0x7755))
               && QDir().mkpath(SaveVariants::gameSetsFolder(root))
               && runHelper({SaveVariants::name(kind), root, QStringLiteral("0")}, {}) == HelperSaved;
    }

    static int runHelper(const QStringList &arguments, const std::function<void()> &inChild)
    {
        QProcess helper;
        helper.setProgram(helperPath());
        helper.setArguments(arguments);
        helper.setProcessChannelMode(QProcess::ForwardedChannels);
        if (inChild)
            helper.setChildProcessModifier(inChild);
        helper.start();
        if (!helper.waitForFinished(60000) || helper.exitStatus() != QProcess::NormalExit)
            return -1;
        return helper.exitCode();
    }

    static std::function<void()> fileSizeLimit(qint64 bytes)
    {
        // Runs between fork and exec: async-signal-safe calls only.
        return [bytes] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        };
    }

    // Whether a process dropped to "nobody" can still start the helper and reach the folder:
    // every folder on the way must let others through.
    static bool reachableByNobody(const QStringList &paths)
    {
        for (const QString &path : paths) {
            for (QFileInfo info(path); !info.isRoot(); info = QFileInfo(info.path())) {
                if (!info.permission(QFileDevice::ExeOther))
                    return false;
            }
        }
        return true;
    }

    static std::function<void()> asNobody()
    {
        return [] {
            if (::geteuid() != 0)
                return;
            ::setgroups(0, nullptr);
            if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
                ::_exit(126);
        };
    }

    // Mounts a small tmpfs at the path and fills it, so that no new block is left. False where
    // the system does not let this process mount (not root, or a container without the right).
    static bool mountFullFileSystem(const QString &mountPoint, Kind kind)
    {
        if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=1m,mode=0755")
            != 0)
            return false;
        if (!prepareRoot(mountPoint, kind))
            return false;
        QFile filler(mountPoint + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        for (qint64 chunk = 65536; chunk >= 1; chunk /= 2) {
            const QByteArray bytes(chunk, 'f');
            while (filler.write(bytes) == chunk) {
            }
        }
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(helperPath()).isExecutable(), qPrintable(helperPath()));
        for (int version : {0, 1}) {
            QVERIFY(QDir().mkpath(SaveVariants::gameSetsFolder(referenceRoot(version))));
            for (const Kind kind : {Kind::Composite, Kind::Names, Kind::Preferences}) {
                const QStringList arguments{SaveVariants::name(kind), referenceRoot(version), QString::number(version)};
                QCOMPARE(runHelper(arguments, {}), HelperSaved);
            }
        }
    }

    void cleanupTestCase() { qInfo("faults injected into saves: %d", m_faults); }

    void failedSaveKeepsThePreviousFile_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<double>("limitShare");   // of the new file's size, for FileSizeLimit
        for (const Kind kind : {Kind::Composite, Kind::Names, Kind::Preferences}) {
            const QByteArray name = SaveVariants::name(kind).toLatin1();
            const auto row = [&name](const char *fault) -> QTestData & {
                return QTest::newRow(QByteArray(name + fault).constData());
            };
            row(": disk full from the first byte") << kind << Fault::FileSizeLimit << 0.0;
            row(": disk full half way") << kind << Fault::FileSizeLimit << 0.5;
            row(": disk full at the last byte") << kind << Fault::FileSizeLimit << 1.0;
            row(": full file system") << kind << Fault::FullFileSystem << 0.0;
            row(": read-only folder") << kind << Fault::ReadOnlyFolder << 0.0;
            row(": read-only file") << kind << Fault::ReadOnlyFile << 0.0;
        }
    }

    void failedSaveKeepsThePreviousFile()
    {
        QFETCH(Kind, kind);
        QFETCH(Fault, fault);
        QFETCH(double, limitShare);
        QTemporaryDir dir;
        QString root = dir.path();
        const QString target = SaveVariants::target(kind, root);
        const QString folder = QFileInfo(target).path();
        const QByteArray newContent = reference(kind, 1);
        std::function<void()> inChild;
        bool mounted = false;

        switch (fault) {
        case Fault::FileSizeLimit:
            QVERIFY(prepareRoot(root, kind));
            // "at the last byte": everything but the final byte fits.
            inChild = fileSizeLimit(limitShare >= 1.0 ? newContent.size() - 1 : qint64(newContent.size() * limitShare));
            break;
        case Fault::FullFileSystem:
            root = dir.path() + QStringLiteral("/small disk");
            QVERIFY(QDir().mkpath(root));
            mounted = mountFullFileSystem(root, kind);
            if (!mounted) {
                ::umount2(QFile::encodeName(root).constData(), MNT_DETACH);
                QSKIP("this system does not let the test mount a small file system");
            }
            break;
        case Fault::ReadOnlyFolder:
        case Fault::ReadOnlyFile:
            QVERIFY(prepareRoot(root, kind));
            if (fault == Fault::ReadOnlyFolder) {
                QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                          | QFileDevice::ReadOther | QFileDevice::ExeOther));
            } else {
                QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
                QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadOther));
            }
            if (::geteuid() == 0 && !reachableByNobody({helperPath(), folder}))
                QSKIP("the helper or the temporary folder is out of reach of an unprivileged user");
            inChild = asNobody();
            break;
        }
        const auto unmount = qScopeGuard([&] {
            if (mounted)
                ::umount2(QFile::encodeName(root).constData(), MNT_DETACH);
        });
        const QString targetNow = SaveVariants::target(kind, root);
        QCOMPARE(contentOf(targetNow), reference(kind, 0));

        ++m_faults;
        QCOMPARE(runHelper({SaveVariants::name(kind), root, QStringLiteral("1")}, inChild), HelperFailed);

        QVERIFY(QFile::setPermissions(QFileInfo(targetNow).path(), QFileDevice::Permissions(0x7755)));
        QVERIFY(QFile::setPermissions(targetNow, QFileDevice::Permissions(0x6644)));
        QCOMPARE(contentOf(targetNow), reference(kind, 0));
        QVERIFY(readsBackAs(kind, root, referenceRoot(0)));
        QCOMPARE(strayFiles(root), QStringList());
    }

    // The same helper under a limit the new file just fits: the faults above fail for the fault
    // injected, not for some other reason.
    void saveThatFitsGoesThrough_data()
    {
        QTest::addColumn<Kind>("kind");
        for (const Kind kind : {Kind::Composite, Kind::Names, Kind::Preferences})
            QTest::newRow(qPrintable(SaveVariants::name(kind))) << kind;
    }

    void saveThatFitsGoesThrough()
    {
        QFETCH(Kind, kind);
        QTemporaryDir dir;
        QVERIFY(prepareRoot(dir.path(), kind));
        QCOMPARE(runHelper({SaveVariants::name(kind), dir.path(), QStringLiteral("1")},
                           fileSizeLimit(reference(kind, 1).size())),
                 HelperSaved);
        QCOMPARE(contentOf(SaveVariants::target(kind, dir.path())), reference(kind, 1));
        QCOMPARE(strayFiles(dir.path()), QStringList());
    }

    void killedWhileSavingLeavesOneWholeFile_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("maxDelayMs");   // about three saves' time
        QTest::newRow("composite") << Kind::Composite << 150;
        QTest::newRow("names") << Kind::Names << 30;
        QTest::newRow("preferences") << Kind::Preferences << 30;
    }

    void killedWhileSavingLeavesOneWholeFile()
    {
        QFETCH(Kind, kind);
        QFETCH(int, maxDelayMs);
        const int rounds =
            qEnvironmentVariableIsSet("MARVELO_KILL_ROUNDS") ? qEnvironmentVariableIntValue("MARVELO_KILL_ROUNDS") : 25;
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(prepareRoot(root, kind));
        const QString target = SaveVariants::target(kind, root);
        std::map<QByteArray, int> outcomes;
        int leftovers = 0;

        for (int round = 0; round < rounds; ++round) {
            QProcess helper;
            helper.setProgram(helperPath());
            helper.setArguments({SaveVariants::name(kind), root, QStringLiteral("loop")});
            helper.start();
            QVERIFY(helper.waitForReadyRead(30000));
            QThread::usleep(random.bounded(maxDelayMs * 1000));
            ++m_faults;
            QVERIFY(::kill(pid_t(helper.processId()), SIGKILL) == 0);
            QVERIFY(helper.waitForFinished(30000));
            QCOMPARE(helper.exitStatus(), QProcess::CrashExit);

            const QByteArray content = contentOf(target);
            const bool whole = content == reference(kind, 0) || content == reference(kind, 1);
            QVERIFY2(whole,
                     qPrintable(
                         QStringLiteral("round %1 of seed %2 left %3 bytes").arg(round).arg(seed).arg(content.size())));
            ++outcomes[content == reference(kind, 0) ? "old" : "new"];
            leftovers += int(strayFiles(root).size());

            // The next start-up clears away what the cut-off save left.
            DataFolder(root).ensure();
            QCOMPARE(strayFiles(root), QStringList());
        }
        qInfo("%s: %d kills (seed %u): %d left the previous version, %d the new one, %d a temporary file",
              qPrintable(SaveVariants::name(kind)), rounds, seed, outcomes["old"], outcomes["new"], leftovers);
    }

    // What start-up deletes: the temporary files of the program's own saves, nothing else.
    void startUpRemovesOnlyLeftoversOfCutOffSaves_data()
    {
        QTest::addColumn<bool>("inGameSets");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("removed");
        QTest::newRow("composite save") << true << ".Zoo.jpg.marvelo-AbCdEf" << true;
        QTest::newRow("names save") << true << ".Zoo.txt.marvelo-q1W2e3" << true;
        QTest::newRow("built-in set save") << true << ".Default Adult.jpg.marvelo-aBcDeF" << true;
        QTest::newRow("preferences save") << false << ".marvelo.txt.marvelo-XyZabc" << true;
        QTest::newRow("a set's picture") << true << "Zoo.jpg" << false;
        QTest::newRow("a set's names") << true << "Zoo.txt" << false;
        QTest::newRow("preferences") << false << "marvelo.txt" << false;
        QTest::newRow("the user's backup copy") << true << "Holiday.jpg.backup" << false;
        QTest::newRow("another program's temporary file") << true << "Zoo.jpg.AbCdEf" << false;
        QTest::newRow("short suffix") << true << ".Zoo.jpg.marvelo-bak" << false;
        QTest::newRow("long suffix") << true << ".Zoo.jpg.marvelo-AbCdEfG" << false;
        QTest::newRow("suffix with a dash") << true << ".Zoo.jpg.marvelo-Ab-dEf" << false;
        QTest::newRow("another file type") << true << ".Zoo.png.marvelo-AbCdEf" << false;
        QTest::newRow("upper-case ending") << true << ".Zoo.JPG.marvelo-AbCdEf" << false;
        QTest::newRow("not hidden") << true << "Zoo.jpg.marvelo-AbCdEf" << false;
        QTest::newRow("set file in the data folder") << false << ".Zoo.jpg.marvelo-AbCdEf" << false;
        QTest::newRow("other text file") << false << ".notes.txt.marvelo-AbCdEf" << false;
    }

    void startUpRemovesOnlyLeftoversOfCutOffSaves()
    {
        QFETCH(bool, inGameSets);
        QFETCH(QString, fileName);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const DataFolder data(dir.path());
        data.ensure();
        const QString path = (inGameSets ? data.gameSets() : data.path()) + QLatin1Char('/') + fileName;
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("partial");
        file.close();

        data.ensure();
        QCOMPARE(QFileInfo::exists(path), !removed);
    }

    void startUpLeavesFoldersAndLinksAlone()
    {
        QTemporaryDir dir;
        const DataFolder data(dir.path());
        data.ensure();
        const QString folder = data.gameSets() + QStringLiteral("/.Zoo.jpg.marvelo-AbCdEf");
        const QString outside = dir.path() + QStringLiteral("/outside.txt");
        const QString link = data.gameSets() + QStringLiteral("/.Zoo.txt.marvelo-AbCdEf");
        QVERIFY(QDir().mkpath(folder));
        QFile target(outside);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.close();
        QVERIFY(QFile::link(outside, link));

        data.ensure();
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(QFileInfo::exists(outside));
    }

    // The Game Maintenance window saves while the user works, and is the one place where a
    // failed save reaches the user (start-up and the preferences at shut-down stay silent): the
    // user is told, the set's files stay as they were, and the same save goes through once the
    // disk has room again.
    void maintenanceWindowReportsAFullDisk_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("adding an image: picture and names") << true;
        QTest::newRow("renaming a tile: names only") << false;
    }

    void maintenanceWindowReportsAFullDisk()
    {
        QFETCH(bool, adding);
        const QString title = QStringLiteral("Farm");
        TestPlatform platform;
        const GameSetFiles files(platform.gameSetsFolder());
        QVERIFY(files.ensureFolder());
        TileNames names = Fixtures::numberedNames();
        names[5].clear();
        Fixtures::writeSet(files, title, names);
        const QByteArray picture = contentOf(files.picturePath(title));
        const QByteArray namesLine = contentOf(files.namesPath(title));
        const QString photo = platform.root() + QStringLiteral("/photo.jpg");
        Fixtures::writeJpeg(photo, QSize(300, 240), Qt::red);

        App app(platform.services());
        app.start();
        app.MaintainGameSetsOpenGameSetsWindow();
        GameSets &w = app.maintenanceWindows()->gameSets();
        app.module1().SelectedGameSet = title;
        w.setGameSetNameText(title);
        w.LoadNewGameSet();
        const int tile = adding ? 5 : 2;
        if (adding) {
            platform.fileDialog.answers = {photo};
            w.LoadJPG_Action();
            QTest::keyClicks(w.PictureName, QStringLiteral("Pig"));
        } else {
            w.Canvas1_MouseUp(tile);
            w.PictureName->setText(QStringLiteral("Pig"));
        }
        const QStringList entries = QDir(files.folder()).entryList(QDir::Files | QDir::Hidden);
        const qsizetype said = platform.messages.shown.size();
        {
            const FullDisk full(0);
            ++m_faults;
            w.SaveSet_Action();
        }

        QCOMPARE(platform.messages.shown.size(), said + 1);
        QCOMPARE(platform.messages.shown.last(),
                 QStringLiteral("Sorry, the Game Set Farm could not be saved.  Please check that the Game Sets folder "
                                "can be written to and that the disk is not full."));
        QCOMPARE(contentOf(files.picturePath(title)), picture);
        QCOMPARE(contentOf(files.namesPath(title)), namesLine);
        QCOMPARE(QDir(files.folder()).entryList(QDir::Files | QDir::Hidden), entries);
        QCOMPARE(app.module1().MatrixNames[tile], names[tile]);

        w.SaveSet_Action();
        QCOMPARE(platform.messages.shown.size(), said + 1);
        QCOMPARE(files.readNames(title)[tile], QStringLiteral("Pig"));
    }
};

MARVELO_TEST_MAIN(tst_faultinjection)
#include "tst_faultinjection.moc"
