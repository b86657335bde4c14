#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <deque>
#include <functional>

namespace lorvan {

// Keeps a check polite: at most `perHost` requests in flight to one host name and `inAll`
// altogether, and none to a host while it is paused (it asked us to wait). Links wait in
// a queue per host; whenever there is room, the next link is drawn from the host with the
// fewest requests in flight, the hosts taking turns, so that one slow site holds up no
// more than its own links. Requests of links already under way (a redirect, a further try)
// go before new links.
class HostGate : public QObject {
    Q_OBJECT
public:
    using Start = std::function<void(const QString &url)>;

    HostGate(int perHost, int inAll, Start start);

    // The name counted for politeness: the URL's host, in lower case.
    static QString hostOf(const QString &url);

    // Queues a link; `start` is called with it when its turn comes, and may enter its host at once.
    void addLink(const QString &url);
    bool hasQueuedLinks() const { return m_queued > 0; }

    class Entry {
    public:
        Entry(HostGate *gate, QString host)
            : m_gate(gate)
            , m_host(std::move(host))
        {
        }
        bool await_ready();
        void await_suspend(std::coroutine_handle<> waiting);
        bool await_resume() const { return m_granted; } // false: the check was cancelled

    private:
        friend class HostGate;
        HostGate *m_gate;
        QString m_host;
        bool m_granted = false;
    };

    // co_await enter(host) before each request, and call leave(host) once it has ended.
    Entry enter(const QString &host) { return Entry(this, host); }
    void leave(const QString &host);
    // No request goes to the host until `wait` has passed.
    void pause(const QString &host, std::chrono::milliseconds wait);

    // Starts no new link while held; the requests of links under way still enter.
    void holdNewLinks(bool hold);

    // Drops the queued links and wakes every waiting request with a refusal; enters no more.
    void cancel();

    int inFlight() const { return m_inFlight; }

private:
    struct Host {
        int inFlight = 0;
        int waiting = 0; // requests of links under way waiting to enter
        QDeadlineTimer pausedUntil{0};
        std::deque<QString> links;
    };
    struct Waiter {
        QString host;
        std::coroutine_handle<> handle;
        Entry *entry;
    };

    bool hasRoom(const Host &host) const;
    void admit(Host &host);
    void schedulePump();
    void pump();
    bool startNextLink();
    void wakeForPauses();

    int m_perHost;
    int m_inAll;
    Start m_start;
    QHash<QString, Host> m_hosts;
    QStringList m_turns; // hosts with queued links, in the order they take turns
    qsizetype m_nextTurn = 0;
    qsizetype m_queued = 0;
    std::deque<Waiter> m_waiting;
    int m_inFlight = 0;
    bool m_pumpQueued = false;
    bool m_cancelled = false;
    bool m_holdingLinks = false;
    QTimer m_pauseEnd;
};

} // namespace lorvan
