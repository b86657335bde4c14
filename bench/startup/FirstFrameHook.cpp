// Loaded into a Qt Quick program with LD_PRELOAD, so that the program is measured as it is,
// with no hook of its own: when the application object is made, this watches the first Quick
// window; at the first frame on screen whose scene holds the item named in
// $LORVAN_BENCH_READY_OBJECT (any frame when unset), it prints
// "first-frame <CLOCK_MONOTONIC nanoseconds>" on stdout and asks the program to quit.

#include "FirstFrameWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>

#include <cstdio>
#include <memory>

namespace {

void reportAndQuit(long long nanoseconds)
{
    std::printf("first-frame %lld\n", nanoseconds);
    std::fflush(stdout);
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

class WindowSpotter : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_watch && (event->type() == QEvent::PlatformSurface || event->type() == QEvent::Show)) {
            if (auto *window = qobject_cast<QQuickWindow *>(watched)) {
                m_watch = std::make_unique<lorvan::bench::FirstFrameWatch>(
                    window, qEnvironmentVariable("LORVAN_BENCH_READY_OBJECT"), reportAndQuit);
            }
        }
        return false;
    }

private:
    std::unique_ptr<lorvan::bench::FirstFrameWatch> m_watch;
};

void installSpotter()
{
    QCoreApplication::instance()->installEventFilter(new WindowSpotter);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installSpotter)
