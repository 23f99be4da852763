/*
 * Builds the program's own thread pool on the first call and hands back that same pool on every
 * later call.
 */
#include "platform/BackgroundWork.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace BackgroundWork {

QThreadPool *pool()
{
    static QPointer<QThreadPool> instance;
    if (!instance) {
        instance = new QThreadPool(QCoreApplication::instance());
        // Never below one thread, even when Qt cannot count the cores.
        instance->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    }
    return instance;
}

}
