/*
 * Hands a flag from the window's scene synchronising to its frame swap: the first step walks the
 * item tree until the awaited item is visible, the second reports the time of the next swap.
 */
#include "FirstFrameWatch.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <ctime>

namespace lorvan::bench {

namespace {

// Depth-first search that drops a hidden item together with its whole subtree.
bool holds(QQuickItem *item, const QString &objectName)
{
    if (!item || !item->isVisible())
        return false;
    if (item->objectName() == objectName)
        return true;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (holds(child, objectName))
            return true;
    }
    return false;
}

} // namespace

FirstFrameWatch::FirstFrameWatch(QQuickWindow *window, QString readyObject, std::function<void(long long)> onShown)
    : m_readyObject(std::move(readyObject))
    , m_onShown(std::move(onShown))
{
    // Synchronising runs while the GUI thread waits, so the item tree can be read there; the
    // frame synchronised then is the next one swapped.
    m_synchronizing = QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [this, window] {
            if (!m_sceneReady)
                m_sceneReady = m_readyObject.isEmpty() || holds(window->contentItem(), m_readyObject);
        },
        Qt::DirectConnection);
    m_swapped = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [this] {
            // The exchange lets one swap through; later frames find m_reported already true.
            if (m_sceneReady && !m_reported.exchange(true))
                m_onShown(monotonicNanoseconds());
        },
        Qt::DirectConnection);
}

FirstFrameWatch::~FirstFrameWatch()
{
    // Both lambdas capture this while their context object is the window, so the connections would
    // otherwise outlast the watch.
    QObject::disconnect(m_synchronizing);
    QObject::disconnect(m_swapped);
}

long long FirstFrameWatch::monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // For example, 2 s and 5 ns give 2000000005.
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace lorvan::bench
