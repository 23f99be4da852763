// One running program per data folder: the first launch holds the folder, a later one hands
// over and writes nothing, a lock that no running program holds is taken over whatever it says,
// a data folder that cannot hold the lock still runs one program only, the hand-over socket is
// never where another user can reach it, two folders never meet, and a launch that meets a
// program that is ending waits for it and starts.
#include "TestMain.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {
// Every entry under the folder with its size and time: what a launch that writes nothing leaves alone.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    for (const QFileInfo &info :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        entries.append(info.fileName() + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ')
                       + info.lastModified().toString(Qt::ISODateWithMs));
    }
    return entries;
}

constexpr uid_t Nobody = 65534;

QString helperPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/marvelo_instance_helper");
}

// Whether a process dropped to "nobody" can reach the path: every folder on the way must let others through.
bool reachableByNobody(const QString &path)
{
    for (QFileInfo info(path); !info.isRoot(); info = QFileInfo(info.path())) {
        if (!info.permission(QFileDevice::ExeOther))
            return false;
    }
    return true;
}

// A launch in a process of its own (see instance_helper.cpp); unprivileged when the test runs as
// root and folder permissions are to hold for it.
class Launch
{
public:
    Launch(const QString &dataFolder, const QString &runtime, bool unprivileged = false, int patienceMs = 300)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        if (!runtime.isEmpty())
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(helperPath());
        m_process.setArguments({dataFolder, QString::number(patienceMs)});
        if (unprivileged && ::geteuid() == 0) {
            m_process.setChildProcessModifier([] {
                ::setgroups(0, nullptr);
                if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
                    ::_exit(126);
            });
        }
        m_process.start();
    }
    ~Launch()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    Launch(const Launch &) = delete;
    Launch &operator=(const Launch &) = delete;

    // The next line it printed: first its claim, then, holding the folder, its socket.
    QString line()
    {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    QString claim() { return line(); }
    // Whether it prints the word within a few seconds.
    bool saw(const QByteArray &word)
    {
        QByteArray printed;
        while (!printed.contains(word) && m_process.waitForReadyRead(5000))
            printed += m_process.readAll();
        return printed.contains(word);
    }
    void end() { m_process.write("end\n"); }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};

// The number of a process that has ended.
qint64 deadProcessId()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    process.waitForFinished();
    return process.processId() > 0 ? process.processId() : 999999;
}
}

class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString folder(const char *name) const
    {
        const QString path = m_dir.path() + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(path);
        return path;
    }

private Q_SLOTS:
    void aLaterLaunchHandsOverAndWritesNothing()
    {
        const QString data = folder("shared");
        SingleInstance first(data);
        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        QVERIFY(QFileInfo(first.lockPath()).isFile());
        const QStringList before = snapshot(data);

        SingleInstance second(data);
        QSignalSpy secondAsked(&second, &SingleInstance::activationRequested);
        QCOMPARE(second.claim(200ms), SingleInstance::Claim::HandedOver);
        QTRY_COMPARE(asked.size(), 1);
        QCOMPARE(secondAsked.size(), 0);
        QCOMPARE(snapshot(data), before);

        // The holder keeps answering, launch after launch.
        SingleInstance third(data);
        QCOMPARE(third.claim(200ms), SingleInstance::Claim::HandedOver);
        QTRY_COMPARE(asked.size(), 2);
    }

    void twoDataFoldersNeverMeet()
    {
        SingleInstance one(folder("one"));
        SingleInstance other(folder("other"));
        QVERIFY(one.serverName() != other.serverName());
        QCOMPARE(one.claim(), SingleInstance::Claim::First);
        QCOMPARE(other.claim(), SingleInstance::Claim::First);
    }

    void theFolderIsFreeAgainOnceTheHolderHasGone()
    {
        const QString data = folder("released");
        {
            SingleInstance first(data);
            QCOMPARE(first.claim(), SingleInstance::Claim::First);
        }
        QVERIFY(!QFileInfo::exists(SingleInstance(data).lockPath()));
        SingleInstance next(data);
        QCOMPARE(next.claim(), SingleInstance::Claim::First);
    }

    // A program that crashed or was killed left its lock and socket behind.
    void aLockLeftByAHolderThatDiedIsTakenOver()
    {
        const QString data = folder("crashed");
        SingleInstance probe(data);
        QByteArray lockText;
        {
            QLockFile own(probe.lockPath());
            QVERIFY(own.tryLock());
            QFile file(probe.lockPath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            lockText = file.readAll();
        }
        lockText = QByteArray::number(deadProcessId()) + lockText.mid(lockText.indexOf('\n'));
        QFile file(probe.lockPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lockText);
        file.close();
        QVERIFY(QDir().mkpath(QFileInfo(probe.serverName()).path()));
        QFile socketLeftOver(probe.serverName());
        QVERIFY(socketLeftOver.open(QIODevice::WriteOnly));
        socketLeftOver.close();

        SingleInstance next(data);
        QSignalSpy asked(&next, &SingleInstance::activationRequested);
        QCOMPARE(next.claim(), SingleInstance::Claim::First);
        SingleInstance later(data);
        QCOMPARE(later.claim(200ms), SingleInstance::Claim::HandedOver);
        QTRY_COMPARE(asked.size(), 1);
    }

    void aHolderThatDoesNotAnswerLeavesTheLaterLaunchToEndUnchanged()
    {
        const QString data = folder("silent");
        SingleInstance probe(data);
        // Held by someone alive (this test) who never listens.
        QLockFile held(probe.lockPath());
        QVERIFY(held.tryLock());
        const QStringList before = snapshot(data);

        SingleInstance later(data);
        QCOMPARE(later.claim(300ms), SingleInstance::Claim::HandOverFailed);
        QCOMPARE(snapshot(data), before);
    }

    // A FIFO at the lock's place would stall the reading of its holder: it is not ours.
    void somethingOtherThanALockFileInItsPlaceIsNoHolder()
    {
        const QString data = folder("fifo");
        SingleInstance first(data);
        QVERIFY(::mkfifo(QFile::encodeName(first.lockPath()).constData(), 0600) == 0);
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        QVERIFY(QFileInfo(first.lockPath()).isFile());
    }

    void aCallerThatSaysSomethingElseIsDropped_data()
    {
        QTest::addColumn<QByteArray>("words");
        QTest::newRow("another request") << QByteArray("quit\n");
        QTest::newRow("no line end, ever") << QByteArray(4096, 'x');
        QTest::newRow("nothing at all") << QByteArray();
    }

    void aCallerThatSaysSomethingElseIsDropped()
    {
        QFETCH(QByteArray, words);
        SingleInstance holder(folder("strangers"));
        QSignalSpy asked(&holder, &SingleInstance::activationRequested);
        QCOMPARE(holder.claim(), SingleInstance::Claim::First);
        QLocalSocket stranger;
        stranger.connectToServer(holder.serverName());
        QVERIFY(stranger.waitForConnected(1000));
        stranger.write(words);
        QTRY_COMPARE_WITH_TIMEOUT(stranger.state(), QLocalSocket::UnconnectedState, 8000);
        QCOMPARE(asked.size(), 0);
    }
    // Only a running holder counts, whatever its lock file says: a lock that no running program
    // holds is taken over, and the taker holds it in turn. The lock's companion files are
    // never opened, so a FIFO among them cannot stall the launch.
    void aLockNobodyHoldsIsTakenOverWhateverItSays_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("special");
        const QByteArray host = "\nMarvelo\n" + QSysInfo::machineHostName().toUtf8() + '\n';
        QTest::newRow("empty: a power cut before the process number was written") << QByteArray() << QString();
        QTest::newRow("garbage") << QByteArray("\x8f\x01garbage\nmore\n") << QString();
        QTest::newRow("only NUL bytes") << QByteArray(4096, '\0') << QString();
        QTest::newRow("a process that has ended") << QByteArray::number(deadProcessId()) + host << QString();
        QTest::newRow("a running process that holds nothing")
            << QByteArray::number(QCoreApplication::applicationPid()) + host << QString();
        QTest::newRow("another computer's") << QByteArray("1\nMarvelo\nanother-host.example\n") << QString();
        QTest::newRow("a FIFO as its companion, beside an empty lock") << QByteArray() << "rmlock fifo";
        QTest::newRow("a FIFO in the lock's place") << QByteArray() << "fifo";
        QTest::newRow("a link to another file in the lock's place") << QByteArray() << "link";
        QTest::newRow("an empty folder in the lock's place") << QByteArray() << "folder";
    }

    void aLockNobodyHoldsIsTakenOverWhateverItSays()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, special);
        const QString data = folder(QTest::currentDataTag());
        SingleInstance first(data);
        const QByteArray lock = QFile::encodeName(first.lockPath());
        const QString outside = m_dir.path() + QStringLiteral("/outside.txt");
        QFile outsideFile(outside);
        QVERIFY(outsideFile.open(QIODevice::WriteOnly));
        outsideFile.write("the user's own\n");
        outsideFile.close();
        if (special == QLatin1String("fifo")) {
            QVERIFY(::mkfifo(lock.constData(), 0600) == 0);
        } else if (special == QLatin1String("link")) {
            QVERIFY(QFile::link(outside, first.lockPath()));
        } else if (special == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(first.lockPath()));
        } else {
            QFile file(first.lockPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
            if (special == QLatin1String("rmlock fifo"))
                QVERIFY(::mkfifo(QByteArray(lock + ".rmlock").constData(), 0600) == 0);
        }

        QCOMPARE(first.claim(300ms), SingleInstance::Claim::First);
        QCOMPARE(first.heldLockPath(), first.lockPath());
        QVERIFY(QFileInfo(first.lockPath()).isFile());
        QVERIFY(!QFileInfo(first.lockPath()).isSymLink());
        QFile check(outside);
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("the user's own\n"));
        SingleInstance later(data);
        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        QCOMPARE(later.claim(300ms), SingleInstance::Claim::HandedOver);
        QTRY_COMPARE(asked.size(), 1);
    }

    // A data folder made read-only, its "Game Sets" folder still writable: the lock goes beside
    // the sets; with neither writable, into the user's private runtime folder; with none of
    // them, the program refuses. Two launches never both run.
    void aDataFolderThatCannotHoldTheLockStillRunsOnce_data()
    {
        QTest::addColumn<bool>("setsWritable");
        QTest::addColumn<bool>("runtime");
        QTest::addColumn<QString>("firstClaim");
        QTest::addColumn<QString>("secondClaim");
        QTest::newRow("data folder read-only, Game Sets writable") << true << true << "First"
                                                                   << "HandedOver";
        QTest::newRow("data folder read-only, Game Sets writable, no runtime folder") << true << false << "First"
                                                                                      << "HandedOver";
        QTest::newRow("both read-only: the runtime folder") << false << true << "First"
                                                            << "HandedOver";
        QTest::newRow("both read-only, no runtime folder: refused") << false << false << "NoLock"
                                                                    << "NoLock";
    }

    void aDataFolderThatCannotHoldTheLockStillRunsOnce()
    {
        QFETCH(bool, setsWritable);
        QFETCH(bool, runtime);
        QFETCH(QString, firstClaim);
        QFETCH(QString, secondClaim);
        const bool root = ::geteuid() == 0;
        QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755) == 0);
        if (root && (!reachableByNobody(helperPath()) || !reachableByNobody(m_dir.path())))
            QSKIP("the helper or the temporary folder is out of reach of an unprivileged user");
        const QString data = folder(QTest::currentDataTag());
        const QString sets = data + QStringLiteral("/Game Sets");
        QVERIFY(QDir().mkpath(sets));
        QString runtimeFolder;
        if (runtime) {
            runtimeFolder = folder("runtime of ") + QString::fromLatin1(QTest::currentDataTag()).left(20);
            QVERIFY(QDir().mkpath(runtimeFolder));
            QVERIFY(::chmod(QFile::encodeName(runtimeFolder).constData(), 0700) == 0);
            if (root)
                QVERIFY(::chown(QFile::encodeName(runtimeFolder).constData(), Nobody, Nobody) == 0);
        }
        // Read-only for the launches: as root they run as "nobody", for whom a folder root owns
        // is read-only; otherwise the folder loses its write permission.
        QVERIFY(::chmod(QFile::encodeName(sets).constData(), setsWritable ? 0777 : 0555) == 0);
        QVERIFY(::chmod(QFile::encodeName(data).constData(), 0555) == 0);
        const auto restore = qScopeGuard([&] {
            ::chmod(QFile::encodeName(data).constData(), 0755);
            ::chmod(QFile::encodeName(sets).constData(), 0755);
        });

        Launch first(data, runtimeFolder, true);
        QCOMPARE(first.claim(), firstClaim);
        Launch second(data, runtimeFolder, true);
        QCOMPARE(second.claim(), secondClaim);
        if (secondClaim == QLatin1String("HandedOver"))
            QVERIFY(first.saw("asked"));
    }

    // The hand-over socket is made only in a folder that this user alone owns and can enter:
    // the runtime folder when it is so, the program's private folder otherwise; a path too
    // long for a socket address is reached all the same.
    void theSocketLivesOnlyInAFolderOfThisUserAlone_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("usesRuntime");
        QTest::newRow("a private runtime folder") << "private" << true;
        QTest::newRow("no runtime folder") << "unset" << false;
        QTest::newRow("a relative path") << "relative" << false;
        QTest::newRow("a runtime folder anyone may write to") << "shared" << false;
        QTest::newRow("a link to a private folder") << "link" << false;
        QTest::newRow("another user's runtime folder") << "foreign" << false;
        QTest::newRow("a runtime path too long for a socket address") << "long" << true;
    }

    void theSocketLivesOnlyInAFolderOfThisUserAlone()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, usesRuntime);
        if (runtime == QLatin1String("foreign") && ::geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        const QString data = folder(QTest::currentDataTag());
        QString path = m_dir.path() + QStringLiteral("/runtime-") + QString::number(qHash(runtime));
        if (runtime == QLatin1String("long"))
            path += QStringLiteral("/a-runtime-folder-whose-path-is-longer-than-a-unix-socket-address-allows/run");
        if (runtime != QLatin1String("unset") && runtime != QLatin1String("relative")) {
            const QString made = runtime == QLatin1String("link") ? path + QStringLiteral(".target") : path;
            QVERIFY(QDir().mkpath(made));
            QVERIFY(::chmod(QFile::encodeName(made).constData(), runtime == QLatin1String("shared") ? 0777 : 0700)
                    == 0);
            if (runtime == QLatin1String("link"))
                QVERIFY(QFile::link(made, path));
            if (runtime == QLatin1String("foreign"))
                QVERIFY(::chown(QFile::encodeName(path).constData(), Nobody, Nobody) == 0);
        }
        const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
        const bool hadPrevious = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&] {
            if (hadPrevious)
                qputenv("XDG_RUNTIME_DIR", previous);
            else
                qunsetenv("XDG_RUNTIME_DIR");
        });
        if (runtime == QLatin1String("unset"))
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", runtime == QLatin1String("relative") ? "run/user" : QFile::encodeName(path));

        SingleInstance first(data);
        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        const QString socket = first.serverName();
        const QString socketFolder = QFileInfo(socket).path();
        if (usesRuntime)
            QCOMPARE(socketFolder, path);
        else
            QVERIFY2(socketFolder.startsWith(data + QLatin1Char('/')), qPrintable(socket));
        struct stat info
        {
        };
        QVERIFY(::lstat(QFile::encodeName(socketFolder).constData(), &info) == 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(info.st_uid, ::geteuid());
        QCOMPARE(info.st_mode & 077, 0u);
        QVERIFY(::lstat(QFile::encodeName(socket).constData(), &info) == 0);
        QVERIFY(S_ISSOCK(info.st_mode));

        SingleInstance later(data);
        QCOMPARE(later.claim(300ms), SingleInstance::Claim::HandedOver);
        QTRY_COMPARE(asked.size(), 1);
        first.release();
        QVERIFY(!QFileInfo::exists(socket));
    }

    // Someone else's socket where the holder's would be: the later launch does not speak to it,
    // and as the true holder does not answer, it ends unchanged.
    void aSocketAnotherUserMadeIsNeverSpokenTo()
    {
        if (::geteuid() != 0)
            QSKIP("only root can make a socket that belongs to another user");
        const QString data = folder("impostor");
        SingleInstance probe(data);
        QLockFile held(probe.lockPath());
        QVERIFY(held.tryLock());
        const QString name = probe.serverName();
        QVERIFY(QDir().mkpath(QFileInfo(name).path()));
        QVERIFY(::chmod(QFile::encodeName(QFileInfo(name).path()).constData(), 0700) == 0);
        QLocalServer impostor;
        QVERIFY(impostor.listen(name));
        QVERIFY(::lchown(QFile::encodeName(name).constData(), Nobody, Nobody) == 0);

        SingleInstance later(data);
        QCOMPARE(later.claim(300ms), SingleInstance::Claim::HandOverFailed);
        QTest::qWait(50);
        QVERIFY(!impostor.hasPendingConnections());
    }

    // A program whose Game Window has closed stops listening at once and lets go of the lock a
    // moment later: a launch meanwhile waits for it and starts, instead of handing over to a
    // program that is going away.
    void aLaunchThatMeetsAnEndingHolderWaitsAndStarts()
    {
        const QString data = folder("ending");
        Launch holder(data, QString());
        QCOMPARE(holder.claim(), QStringLiteral("First"));
        const QString socket = holder.line();
        QVERIFY(QFileInfo::exists(socket));
        SingleInstance running(data);
        QCOMPARE(running.claim(2000ms), SingleInstance::Claim::HandedOver);
        QVERIFY(holder.saw("asked"));

        holder.end();
        // It has stopped listening once its socket is gone; it still holds the lock.
        QTRY_VERIFY(!QFileInfo::exists(socket));
        SingleInstance next(data);
        QCOMPARE(next.claim(3000ms), SingleInstance::Claim::First);
        QCOMPARE(next.heldLockPath(), next.lockPath());
    }
};

MARVELO_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
