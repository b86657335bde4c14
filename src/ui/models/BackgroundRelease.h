#pragma once

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <memory>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace lorvan {

// Freeing a list of 100,000 records, or an index over one, takes longer than drawing a frame:
// a worker thread does it, and hands the freed memory back to the system, so that a new list
// shows without that wait. The work waits for the event loop: by then the answer the list was
// read from, and whatever reading it took, are freed too, and go back with it.
//   releaseInBackground(std::exchange(m_index, SearchIndex(entries)));
template<typename Held> void releaseInBackground(Held held)
{
    auto shared = std::make_shared<Held>(std::move(held));
    QTimer::singleShot(0, QCoreApplication::instance(), [shared = std::move(shared)]() mutable {
        QThreadPool::globalInstance()->start([shared = std::move(shared)]() mutable {
            shared.reset();
#ifdef __GLIBC__
            malloc_trim(0);
#endif
        });
    });
}

} // namespace lorvan
