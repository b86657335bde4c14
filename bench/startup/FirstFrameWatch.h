#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class QQuickWindow;

namespace lorvan::bench {

// Watches a Quick window for the first frame on screen whose scene holds a shown item with
// the given objectName (any frame when the name is empty), and calls back with the moment that
// frame was swapped (CLOCK_MONOTONIC nanoseconds). The call back runs on the thread that
// swaps the frame, which may be the render thread; it is called once.
class FirstFrameWatch {
public:
    FirstFrameWatch(QQuickWindow *window, QString readyObject, std::function<void(long long)> onShown);
    ~FirstFrameWatch();

    static long long monotonicNanoseconds();

private:
    QString m_readyObject;
    std::function<void(long long)> m_onShown;
    std::atomic<bool> m_sceneReady = false;
    std::atomic<bool> m_reported = false;
    QMetaObject::Connection m_synchronizing;
    QMetaObject::Connection m_swapped;
};

} // namespace lorvan::bench
