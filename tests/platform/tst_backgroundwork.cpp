#include "platform/BackgroundWork.h"

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

class TestBackgroundWork : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt's global pool taken up whole (as Qt's own image work may take it) does not hold the
    // work back, and the work never takes a thread of the global pool from Qt.
    void runsBesideABusyGlobalPool()
    {
        QThreadPool *global = QThreadPool::globalInstance();
        QSemaphore release;
        QSemaphore started;
        const int busy = global->maxThreadCount();
        for (int k = 0; k < busy; ++k) {
            global->start([&] {
                started.release();
                release.acquire();
            });
        }
        QVERIFY(started.tryAcquire(busy, 5000));

        QFuture<bool> work = BackgroundWork::run([global] { return global->contains(QThread::currentThread()); });
        const bool finished = QTest::qWaitFor([&] { return work.isFinished(); }, 5000);
        release.release(busy);
        global->waitForDone();
        QVERIFY(finished);
        QCOMPARE(work.result(), false);
    }
};

QTEST_GUILESS_MAIN(TestBackgroundWork)
#include "tst_backgroundwork.moc"
