#pragma once

#include <QtConcurrent/QtConcurrentRun>

#include <utility>

class QThreadPool;

// Long work a user waits for while the window stays in use (a folder of photos decoded, a set
// written) runs on a pool of its own, one thread a core, rather than on Qt's global pool. Qt
// spreads some of the user-interface thread's own image work over the global pool and waits for
// it; with the global pool busy decoding photos, the window waited a whole decode each time
// (the progress box's first showing held it up for 80 to 150 ms; see bench/maintenance).
namespace BackgroundWork {

// Made on first use, with the application as its parent: as with Qt's global pool, the
// program's end waits for work under way, so that a set being written when the window goes is
// still written whole. Call it from the user-interface thread.
QThreadPool *pool();

template<typename Function> auto run(Function function)
{
    return QtConcurrent::run(pool(), std::move(function));
}

}
