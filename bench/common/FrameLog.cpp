/*
 * Times frames and event-loop stalls side by side. Two window signals bracket each frame on the
 * render loop's thread, so the frame list is guarded by a mutex and the start time is atomic. The
 * heartbeat fields belong to the thread that runs the timer and need no lock.
 */
#include "FrameLog.h"

#include <QQuickWindow>

#include <algorithm>

namespace lorvan::bench {

FrameLog::FrameLog(QQuickWindow *window)
{
    m_clock.start();
    QObject::connect(
        window, &QQuickWindow::beforeFrameBegin, window, [this] { m_frameStart.store(m_clock.nsecsElapsed()); },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [this] {
            // Taking the start and leaving -1 means a swap with no new frame start adds nothing.
            const qint64 began = m_frameStart.exchange(-1);
            const std::lock_guard lock(m_mutex);
            if (m_recording && began >= 0)
                m_frames.push_back((m_clock.nsecsElapsed() - began) / 1e6);
        },
        Qt::DirectConnection);
    m_heartbeat.setInterval(10);
    m_heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_heartbeat, &QTimer::timeout, [this] {
        const qint64 now = m_clock.nsecsElapsed();
        // Beats 35 ms apart count as a stall of 25 ms; a stall is noticed only at the beat that
        // ends it.
        if (m_lastBeat >= 0)
            m_longestStall = std::max(m_longestStall, (now - m_lastBeat) / 1e6 - 10);
        m_lastBeat = now;
    });
}

void FrameLog::start()
{
    {
        const std::lock_guard lock(m_mutex);
        m_frames.clear();
        m_recording = true;
    }
    // Without this, the pause since the previous recording would count as a stall.
    m_lastBeat = -1;
    m_longestStall = 0;
    m_heartbeat.start();
}

std::vector<double> FrameLog::stop()
{
    m_heartbeat.stop();
    const std::lock_guard lock(m_mutex);
    m_recording = false;
    return m_frames;
}

double longest(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

} // namespace lorvan::bench
