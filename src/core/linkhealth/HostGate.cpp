#include "linkhealth/HostGate.h"

#include <QUrl>

#include <limits>
#include <vector>

namespace lorvan {

HostGate::HostGate(int perHost, int inAll, Start start)
    : m_perHost(std::max(1, perHost))
    , m_inAll(std::max(1, inAll))
    , m_start(std::move(start))
{
    m_pauseEnd.setSingleShot(true);
    connect(&m_pauseEnd, &QTimer::timeout, this, &HostGate::pump);
}

QString HostGate::hostOf(const QString &url)
{
    return QUrl(url).host().toLower();
}

void HostGate::addLink(const QString &url)
{
    if (m_cancelled)
        return;
    const QString name = hostOf(url);
    Host &host = m_hosts[name];
    if (host.links.empty())
        m_turns.append(name);
    host.links.push_back(url);
    ++m_queued;
    schedulePump();
}

bool HostGate::hasRoom(const Host &host) const
{
    return !m_cancelled && m_inFlight < m_inAll && host.inFlight < m_perHost && host.pausedUntil.hasExpired();
}

void HostGate::admit(Host &host)
{
    ++host.inFlight;
    ++m_inFlight;
}

bool HostGate::Entry::await_ready()
{
    HostGate::Host &host = m_gate->m_hosts[m_host];
    // Those already waiting for this host go first.
    if (host.waiting == 0 && m_gate->hasRoom(host)) {
        m_gate->admit(host);
        m_granted = true;
        return true;
    }
    return m_gate->m_cancelled;
}

void HostGate::Entry::await_suspend(std::coroutine_handle<> waiting)
{
    ++m_gate->m_hosts[m_host].waiting;
    m_gate->m_waiting.push_back(Waiter{m_host, waiting, this});
    m_gate->wakeForPauses();
}

void HostGate::leave(const QString &host)
{
    Host &left = m_hosts[host];
    --left.inFlight;
    --m_inFlight;
    if (left.inFlight == 0 && left.waiting == 0 && left.links.empty() && left.pausedUntil.hasExpired())
        m_hosts.remove(host);
    schedulePump();
}

void HostGate::pause(const QString &host, std::chrono::milliseconds wait)
{
    Host &paused = m_hosts[host];
    if (paused.pausedUntil.remainingTimeAsDuration() < wait)
        paused.pausedUntil = QDeadlineTimer(wait);
    wakeForPauses();
}

void HostGate::holdNewLinks(bool hold)
{
    m_holdingLinks = hold;
    if (!hold)
        schedulePump();
}

void HostGate::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_turns.clear();
    m_queued = 0;
    for (Host &host : m_hosts)
        host.links.clear();
    m_pauseEnd.stop();
    std::vector<std::coroutine_handle<>> refused;
    for (const Waiter &waiter : std::exchange(m_waiting, {})) {
        --m_hosts[waiter.host].waiting;
        refused.push_back(waiter.handle);
    }
    // From the event loop, as for the ones let in: whoever cancels is not run over by them.
    QMetaObject::invokeMethod(
        this,
        [refused] {
            for (const std::coroutine_handle<> handle : refused)
                handle.resume();
        },
        Qt::QueuedConnection);
}

void HostGate::schedulePump()
{
    if (m_pumpQueued || m_cancelled)
        return;
    m_pumpQueued = true;
    // From the event loop: a request that ends must not run the next one inside its own frame.
    QMetaObject::invokeMethod(this, &HostGate::pump, Qt::QueuedConnection);
}

void HostGate::pump()
{
    m_pumpQueued = false;
    if (m_cancelled)
        return;
    std::vector<std::coroutine_handle<>> admitted;
    for (auto waiter = m_waiting.begin(); waiter != m_waiting.end();) {
        Host &host = m_hosts[waiter->host];
        if (!hasRoom(host)) {
            ++waiter;
            continue;
        }
        admit(host);
        --host.waiting;
        waiter->entry->m_granted = true;
        admitted.push_back(waiter->handle);
        waiter = m_waiting.erase(waiter);
    }
    // Each runs up to its request, which does not end before we return to the event loop.
    for (const std::coroutine_handle<> handle : admitted)
        handle.resume();
    while (!m_cancelled && !m_holdingLinks && m_inFlight < m_inAll && startNextLink()) { }
    wakeForPauses();
}

bool HostGate::startNextLink()
{
    // The host with the fewest requests in flight; of those, the one with the most links
    // left, so that no site is left at the end with a long queue it may only take two at a
    // time; of those, the first from where the turns stopped last.
    qsizetype chosen = -1;
    int fewest = std::numeric_limits<int>::max();
    size_t most = 0;
    for (qsizetype step = 0; step < m_turns.size(); ++step) {
        const qsizetype turn = (m_nextTurn + step) % m_turns.size();
        const Host &host = m_hosts[m_turns.at(turn)];
        if (host.waiting > 0 || !hasRoom(host))
            continue;
        if (host.inFlight < fewest || (host.inFlight == fewest && host.links.size() > most)) {
            fewest = host.inFlight;
            most = host.links.size();
            chosen = turn;
        }
    }
    if (chosen < 0)
        return false;
    const QString name = m_turns.at(chosen);
    Host &host = m_hosts[name];
    const QString url = host.links.front();
    host.links.pop_front();
    --m_queued;
    if (host.links.empty()) {
        m_turns.removeAt(chosen);
        m_nextTurn = m_turns.isEmpty() ? 0 : chosen % m_turns.size();
    } else {
        m_nextTurn = m_turns.isEmpty() ? 0 : (chosen + 1) % m_turns.size();
    }
    m_start(url);
    return true;
}

void HostGate::wakeForPauses()
{
    // The earliest end of a pause that holds back a waiting request or a queued link.
    qint64 soonest = -1;
    for (auto host = m_hosts.cbegin(); host != m_hosts.cend(); ++host) {
        if (host->pausedUntil.hasExpired() || (host->waiting == 0 && host->links.empty()))
            continue;
        const qint64 remaining = host->pausedUntil.remainingTime();
        if (soonest < 0 || remaining < soonest)
            soonest = remaining;
    }
    if (soonest >= 0 && !m_cancelled)
        m_pauseEnd.start(int(std::min<qint64>(soonest + 1, std::numeric_limits<int>::max())));
}

} // namespace lorvan
