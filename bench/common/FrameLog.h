#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <vector>

class QQuickWindow;

namespace lorvan::bench {

// How long each frame of a window took, from its start to its swap (the render loop calls
// both on its thread), and the longest the user-interface thread went without running its
// event loop, from a 10 ms heartbeat: a stall there holds back every frame and every click,
// and no frame start-to-swap time shows it.
class FrameLog {
public:
    explicit FrameLog(QQuickWindow *window);

    void start();
    // The frames since start(), in milliseconds each.
    std::vector<double> stop();
    // The longest stall since start(), in milliseconds beyond the heartbeat's own 10.
    double longestStall() const { return m_longestStall; }

private:
    QElapsedTimer m_clock;
    std::atomic<qint64> m_frameStart{-1};
    std::mutex m_mutex;
    bool m_recording = false;
    std::vector<double> m_frames;
    QTimer m_heartbeat;
    qint64 m_lastBeat = -1;
    double m_longestStall = 0;
};

// The largest of `values`, 0 for none.
double longest(const std::vector<double> &values);

} // namespace lorvan::bench
