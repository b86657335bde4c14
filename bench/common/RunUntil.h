#pragma once

#include <QEventLoop>
#include <QTimer>

namespace lorvan::bench {

// Runs the event loop until `done` holds (checked every 20 ms) or the time is up. Unlike
// QTest::qWaitFor, it never sleeps between turns, which would hold back a job's requests.
template<class Check> bool runUntil(Check done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    poll.start(20);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

} // namespace lorvan::bench
