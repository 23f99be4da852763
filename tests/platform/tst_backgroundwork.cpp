#include "platform/BackgroundWork.h"

#include <QScopeGuard>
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
        // Let go of the global pool's threads however the test ends: they wait on this frame.
        const auto letGo = qScopeGuard([&] {
            release.release(busy);
            global->waitForDone();
        });
        for (int k = 0; k < busy; ++k) {
            global->start([&] {
                started.release();
                release.acquire();
            });
        }
        QVERIFY(started.tryAcquire(busy, 5000));

        QFuture<bool> work = BackgroundWork::run([global] { return global->contains(QThread::currentThread()); });
        QVERIFY(QTest::qWaitFor([&] { return work.isFinished(); }, 5000));
        QCOMPARE(work.result(), false);
    }
};

QTEST_GUILESS_MAIN(TestBackgroundWork)
#include "tst_backgroundwork.moc"
