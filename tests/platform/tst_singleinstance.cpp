// One running program per data folder: the first launch holds the folder, a later one hands
// over and writes nothing, a crashed holder's lock is taken over, and two folders never meet.
#include "TestMain.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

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
};

MARVELO_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
