// Faults injected into every save of a user's file (a game set's composite picture and names
// file, the preferences file): a full disk, a folder or file the program may not write, and the
// process killed while it saves. Then the faults that come from outside while the real program
// runs: the signals of a logout, a closed terminal or Ctrl+C (one, two at once, a burst, one during
// start-up), a second launch and a launch after a crash; and an update server that never stops
// sending or never answers. The saves run in a helper process, so that the fault hits a
// program saving exactly as Marvelo does and not the test itself. After every fault the previous
// file must be intact and readable, the failure reported to the caller, and no temporary file left
// once the program has started again.
#include "Fixtures.h"
#include "RawHttpServer.h"
#include "SaveVariants.h"
#include "TestMain.h"
#include "TestPlatform.h"

#include "app/App.h"
#include "app/MenuBars.h"
#include "data/DataFolder.h"
#include "data/GameSetFiles.h"
#include "data/SavedGame.h"
#include "data/prefModule.h"
#include "maintenance/GameSets.h"
#include "maintenance/MaintenanceWindows.h"
#include "platform/SingleInstance.h"
#include "update/updateWindow.h"
#include "widgets/CommandRouter.h"
#include "widgets/MenuBar.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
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

Q_DECLARE_METATYPE(GameSetFiles::SetChangeStep)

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

// The real program, started headless with a home of its own.
class RealProgram
{
public:
    explicit RealProgram(const QString &home)
        : m_home(home)
    {
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("offscreen:configfile=" MARVELO_TEST_SCREEN));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.*=false"));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QStringLiteral(MARVELO_PROGRAM));
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
    }
    ~RealProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    RealProgram(const RealProgram &) = delete;
    RealProgram &operator=(const RealProgram &) = delete;

    QString runtime() const { return m_home + QStringLiteral("/runtime"); }
    QString dataFolder() const { return m_home + QStringLiteral("/.config/Marvelo"); }
    QString preferencesFile() const { return dataFolder() + QStringLiteral("/marvelo.txt"); }
    QString lockFile() const { return dataFolder() + QLatin1Char('/') + SingleInstance::lockFileName(); }

    bool start()
    {
        m_process.start();
        return m_process.waitForStarted(10000);
    }
    qint64 pid() const { return m_process.processId(); }
    void signal(int number) const { ::kill(pid_t(m_process.processId()), number); }
    // Ended by itself within the time: the exit status, or -1 for a kill or a crash.
    int waitForEnd(int ms = 30000)
    {
        if (!m_process.waitForFinished(ms))
            return -2;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    // Whether the program holds the data folder: its lock names this process.
    bool holdsTheFolder() const
    {
        QFile lock(lockFile());
        return lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed() == QByteArray::number(pid());
    }

private:
    QString m_home;
    QProcess m_process;
};

// Every entry below the folder, with size and time of change.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries.append(info.filePath() + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ')
                       + info.lastModified().toString(Qt::ISODateWithMs));
    }
    entries.sort();
    return entries;
}

// Everything below the data folder but the four files a save may leave.
QStringList strayFiles(const QString &root)
{
    QStringList stray;
    QDirIterator it(SaveVariants::dataFolder(root), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        bool expected = false;
        for (const Kind kind : {Kind::Composite, Kind::Names, Kind::Preferences, Kind::Game})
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
    case Kind::Set:
        return readsBackAs(Kind::Composite, root, referenceRoot) && readsBackAs(Kind::Names, root, referenceRoot);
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
    case Kind::Game: {
        const std::optional<SavedGame> game = SavedGame::read(SaveVariants::target(kind, root));
        return game && game == SavedGame::read(SaveVariants::target(kind, referenceRoot));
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
    QByteArray reference(Kind kind, int version) const { return SaveVariants::content(kind, referenceRoot(version)); }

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
            for (const Kind kind : {Kind::Composite, Kind::Names, Kind::Preferences, Kind::Game, Kind::Set}) {
                const QStringList arguments{SaveVariants::name(kind), referenceRoot(version), QString::number(version)};
                QCOMPARE(runHelper(arguments, {}), HelperSaved);
            }
        }
    }

    void cleanupTestCase() { qInfo("faults injected: %d", m_faults); }

    void failedSaveKeepsThePreviousFile_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<double>("limitShare");   // of the new file's size, for FileSizeLimit
        for (const Kind kind : {Kind::Composite, Kind::Names, Kind::Preferences, Kind::Game}) {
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
        for (const Kind kind : {Kind::Composite, Kind::Names, Kind::Preferences, Kind::Game})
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
        QTest::newRow("game") << Kind::Game << 30;
        QTest::newRow("a set's two files as one change") << Kind::Set << 200;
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

            leftovers += int(strayFiles(root).size());
            // The next start-up completes a recorded change of a set and clears away what the
            // cut-off save left.
            DataFolder(root).ensure();
            QCOMPARE(strayFiles(root), QStringList());

            const QByteArray content = SaveVariants::content(kind, root);
            const bool whole = content == reference(kind, 0) || content == reference(kind, 1);
            QVERIFY2(whole,
                     qPrintable(
                         QStringLiteral("round %1 of seed %2 left %3 bytes").arg(round).arg(seed).arg(content.size())));
            ++outcomes[content == reference(kind, 0) ? "old" : "new"];
        }
        qInfo("%s: %d kills (seed %u): %d left the previous version, %d the new one, %d a temporary file",
              qPrintable(SaveVariants::name(kind)), rounds, seed, outcomes["old"], outcomes["new"], leftovers);
    }

    // "Delete image" or "Add to Game Set" killed after each step of writing the set's two files:
    // after the next start-up the set is the old one up to the moment the change was recorded,
    // the new one from then on; never a blank picture under a name, never a name without its picture.
    void aSetChangeKilledAfterEachStepLeavesTheOldSetOrTheNew_data()
    {
        QTest::addColumn<GameSetFiles::SetChangeStep>("step");
        QTest::addColumn<int>("version");
        QTest::newRow("new picture written beside") << GameSetFiles::SetChangeStep::PictureWritten << 0;
        QTest::newRow("new names written beside") << GameSetFiles::SetChangeStep::NamesWritten << 0;
        QTest::newRow("change recorded") << GameSetFiles::SetChangeStep::Committed << 1;
        QTest::newRow("picture replaced, names not yet") << GameSetFiles::SetChangeStep::PictureReplaced << 1;
        QTest::newRow("names replaced") << GameSetFiles::SetChangeStep::NamesReplaced << 1;
        QTest::newRow("record removed") << GameSetFiles::SetChangeStep::Finished << 1;
    }

    void aSetChangeKilledAfterEachStepLeavesTheOldSetOrTheNew()
    {
        QFETCH(GameSetFiles::SetChangeStep, step);
        QFETCH(int, version);
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(prepareRoot(root, Kind::Set));
        QCOMPARE(SaveVariants::content(Kind::Set, root), reference(Kind::Set, 0));

        ++m_faults;
        QCOMPARE(runHelper({SaveVariants::name(Kind::Set), root, QStringLiteral("1"), QString::number(int(step))}, {}),
                 -1);
        DataFolder(root).ensure();

        QCOMPARE(SaveVariants::content(Kind::Set, root), reference(Kind::Set, version));
        QCOMPARE(strayFiles(root), QStringList());
        const GameSetFiles files(SaveVariants::gameSetsFolder(root));
        QCOMPARE(files.readNames(QStringLiteral("Zoo")),
                 GameSetFiles(SaveVariants::gameSetsFolder(referenceRoot(version))).readNames(QStringLiteral("Zoo")));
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
        QTest::newRow("game save") << false << ".game.txt.marvelo-gAmE12" << true;
        QTest::newRow("a set's picture") << true << "Zoo.jpg" << false;
        QTest::newRow("a set's names") << true << "Zoo.txt" << false;
        QTest::newRow("preferences") << false << "marvelo.txt" << false;
        QTest::newRow("the game in play") << false << "game.txt" << false;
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
        QTest::newRow("the lock of the running program") << false << ".marvelo.lock" << false;
        QTest::newRow("record of a set change being written") << true << "..Zoo.marvelo-change.marvelo-AbCdEf" << true;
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
    // The real program ended by the signals a session sends: the shut-down runs whole, however
    // many signals follow the first, and the settings of the run reach "marvelo.txt".
    void signalsEndTheRealProgramTheNormalWay_data()
    {
        QTest::addColumn<QList<int>>("sent");
        QTest::addColumn<bool>("duringStartUp");
        QTest::newRow("SIGTERM") << QList<int>{SIGTERM} << false;
        QTest::newRow("SIGHUP") << QList<int>{SIGHUP} << false;
        QTest::newRow("SIGINT") << QList<int>{SIGINT} << false;
        QTest::newRow("two SIGTERMs at once") << QList<int>{SIGTERM, SIGTERM} << false;
        QList<int> burst;
        for (int i = 0; i < 60; ++i)
            burst.append(QList<int>{SIGTERM, SIGHUP, SIGINT}.at(i % 3));
        QTest::newRow("a burst of 60 signals") << burst << false;
        QTest::newRow("SIGTERM during start-up") << QList<int>{SIGTERM} << true;
    }

    void signalsEndTheRealProgramTheNormalWay()
    {
        QFETCH(QList<int>, sent);
        QFETCH(bool, duringStartUp);
        QTemporaryDir home;
        RealProgram program(home.path());
        QVERIFY(QDir().mkpath(program.dataFolder()));
        // Written the way no save writes it, so that the file the program leaves shows it was rewritten.
        const QByteArray before =
            "' set by hand\r\n#Window1Position 70,80\r\n#CurrentGameSet Default Child\r\n#SoundIsOn False\r\n"
            "#PrintBatchSize 20\r\n";
        QFile file(program.preferencesFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
        file.close();

        QVERIFY(program.start());
        if (duringStartUp)
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(program.lockFile()), 20000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(program.holdsTheFolder(), 20000);
        for (const int number : std::as_const(sent))
            program.signal(number);
        ++m_faults;

        QCOMPARE(program.waitForEnd(), 0);
        QCOMPARE(contentOf(program.preferencesFile()),
                 QByteArray("#Window1Position 70,80\n#CurrentGameSet Default Child\n#SoundIsOn False\n"
                            "#PrintBatchSize 20\n"));
        QVERIFY(!QFileInfo::exists(program.lockFile()));
        // The hand-over socket is gone; what the speech daemon keeps there is its own business.
        QVERIFY(QDir(program.runtime())
                    .entryList({QStringLiteral("marvelo-*")}, QDir::AllEntries | QDir::System)
                    .isEmpty());
    }

    // A second launch, as a double-click too many starts it, while the first runs; then the first
    // killed (a crash) and a new launch.
    void aSecondLaunchWritesNothingAndACrashLeavesNoStuckLock()
    {
        QTemporaryDir home;
        RealProgram first(home.path());
        QVERIFY(first.start());
        QTRY_VERIFY_WITH_TIMEOUT(first.holdsTheFolder(), 20000);
        // Start-up has written what it writes once the Game Window is there; give it that time.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(first.dataFolder() + QStringLiteral("/Game Sets/Default Child.jpg")),
                                 20000);
        QTest::qWait(500);
        const QStringList before = snapshot(first.dataFolder());

        RealProgram second(home.path());
        QVERIFY(second.start());
        QCOMPARE(second.waitForEnd(), 0);
        QCOMPARE(snapshot(first.dataFolder()), before);
        QVERIFY(first.holdsTheFolder());
        ++m_faults;

        first.signal(SIGKILL);
        QCOMPARE(first.waitForEnd(), -1);
        QVERIFY(QFileInfo::exists(first.lockFile()));
        RealProgram afterCrash(home.path());
        QVERIFY(afterCrash.start());
        QTRY_VERIFY_WITH_TIMEOUT(afterCrash.holdsTheFolder(), 20000);
        afterCrash.signal(SIGTERM);
        QCOMPARE(afterCrash.waitForEnd(), 0);
        QVERIFY(QFileInfo::exists(afterCrash.preferencesFile()));
        ++m_faults;
    }

    // An update server that never stops sending, or never answers: a reply too long is refused at
    // the limit with the communication-error message; headers that never end and silence end at
    // the time limit with it; until then the user can cancel, which ends the request without a word.
    void hostileUpdateServer_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("endless");
        QTest::addColumn<bool>("untilTheTimeLimit");
        QTest::addColumn<int>("code");   // 0: nothing happens until Cancel
        const QByteArray head = "HTTP/1.1 200 OK\r\n";
        const int refused = updateWindow::OversizedRecordCode;
        const int timedOut = QNetworkReply::TimeoutError;
        QTest::newRow("endless header lines")
            << head << QByteArray("X-Padding: aaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n") << true << timedOut;
        QTest::newRow("a header line without end") << head + "X-Padding: " << QByteArray(1024, 'a') << true << timedOut;
        QTest::newRow("an endless record") << head + "\r\n" << QByteArray(1024, 'r') << false << refused;
        QTest::newRow("endless chunks") << head + "Transfer-Encoding: chunked\r\n\r\n"
                                        << "400\r\n" + QByteArray(1024, 'c') + "\r\n"
                                        << false << refused;
        QTest::newRow("a record announced at 1 GB") << head + "Content-Length: 1073741824\r\n\r\n"
                                                    << QByteArray(1024, 'g') << false << refused;
        QTest::newRow("no answer at all, until the time limit") << QByteArray() << QByteArray() << true << timedOut;
        QTest::newRow("no answer at all, cancelled") << QByteArray() << QByteArray() << false << 0;
    }

    void hostileUpdateServer()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, endless);
        QFETCH(bool, untilTheTimeLimit);
        QFETCH(int, code);
        RawHttpServer server;
        server.reply = {bytes, endless, false};
        TestPlatform platform;
        CommandRouter router;
        MenuBar menuBar1(MenuBars::menuBar1(), router);
        QPointer<updateWindow> window = new updateWindow(platform.services(), menuBar1, server.url());
        window->show();
        ++m_faults;

        if (code == 0) {
            QTRY_COMPARE(server.requests.size(), 1);
            QTest::qWait(300);
            QVERIFY(window && window->isVisible());
            window->PushButton1->click();
            QTRY_VERIFY(window.isNull());
            QVERIFY(platform.messages.all().isEmpty());
            QTRY_VERIFY(server.clientsGone());
            return;
        }
        if (untilTheTimeLimit) {
            QTRY_COMPARE(server.requests.size(), 1);
            QTRY_VERIFY(endless.isEmpty() || server.written > 256 * 1024);
            QVERIFY(window && window->isVisible());
            platform.timers.advance(QtHttpClient::IdleLimit);
        }
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 20000);
        QCOMPARE(platform.messages.beeps, 1);
        QCOMPARE(platform.messages.all(), QStringList{updateWindow::communicationError(code)});
        QTRY_VERIFY(server.clientsGone());
    }

    void maintenanceWindowReportsAFullDisk_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("adding an image: picture and names") << "add";
        QTest::newRow("renaming a tile: names only") << "rename";
        QTest::newRow("deleting an image: picture and names") << "delete";
    }

    void maintenanceWindowReportsAFullDisk()
    {
        QFETCH(QString, action);
        const bool adding = action == QLatin1String("add");
        const bool deleting = action == QLatin1String("delete");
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
        w.editSet(title);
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
        // "Delete image" asks first; the answer is OK.
        platform.messages.confirmAnswers = {true, true};
        const auto save = [&] {
            if (deleting)
                w.LoadJPG_Action();
            else
                w.SaveSet_Action();
        };
        {
            const FullDisk full(0);
            ++m_faults;
            save();
        }

        QCOMPARE(platform.messages.shown.size(), said + 1);
        QCOMPARE(platform.messages.shown.last(),
                 QStringLiteral("Sorry, the Game Set Farm could not be saved.  Please check that the Game Sets folder "
                                "can be written to and that the disk is not full."));
        QCOMPARE(contentOf(files.picturePath(title)), picture);
        QCOMPARE(contentOf(files.namesPath(title)), namesLine);
        QCOMPARE(QDir(files.folder()).entryList(QDir::Files | QDir::Hidden), entries);
        QCOMPARE(w.editedSet().names[tile], names[tile]);

        if (deleting)
            w.Canvas1_MouseUp(tile);
        save();
        QCOMPARE(platform.messages.shown.size(), said + 1);
        QCOMPARE(files.readNames(title)[tile], deleting ? QString() : QStringLiteral("Pig"));
        QCOMPARE(QDir(files.folder()).entryList(QDir::Files | QDir::Hidden), entries);
    }
};

MARVELO_TEST_MAIN(tst_faultinjection)
#include "tst_faultinjection.moc"
