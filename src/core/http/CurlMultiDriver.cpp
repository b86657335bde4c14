/*
 * Connects libcurl's multi interface to Qt's event loop. Curl's callbacks only adjust notifiers
 * and the timer; when one of these fires, the event goes back into curl, and transfers that have
 * ended are then collected and told their result. The set of running transfers records which
 * handles are still inside the multi handle, so each path that ends a transfer takes it out of
 * both.
 */
#include "http/CurlMultiDriver.h"

#include "errors/Error.h"
#include "http/CurlLibrary.h"
#include "http/CurlTransfer.h"

#include <QSocketNotifier>

namespace lorvan {

CurlMultiDriver::CurlMultiDriver(QObject *parent)
    : QObject(parent)
{
    m_multi = curl().multi_init();
    if (!m_multi)
        throw TransportError(QStringLiteral("Could not prepare HTTP requests: the HTTP library is out of resources."));
    curl().multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlMultiDriver::onSocketUpdate);
    curl().multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl().multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlMultiDriver::onTimerUpdate);
    curl().multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
}

CurlMultiDriver::~CurlMultiDriver()
{
    // Easy handles have to leave the multi handle before it is cleaned up. Callbacks made during
    // the cleanup still find the timer and the socket map, since members are destroyed after this
    // body.
    for (CurlTransfer *transfer : std::as_const(m_running)) {
        curl().multi_remove_handle(m_multi, transfer->handle());
        transfer->attachTo(nullptr);
    }
    m_running.clear();
    curl().multi_cleanup(m_multi);
}

void CurlMultiDriver::start(CurlTransfer *transfer)
{
    // Adding the handle makes curl ask for a timeout, and the timer then gets the transfer going
    // from the event loop. On failure nothing has been recorded yet, so there is nothing to undo.
    const CURLMcode added = curl().multi_add_handle(m_multi, transfer->handle());
    if (added != CURLM_OK)
        throw TransportError(QStringLiteral("Could not start the request: ")
                             + QString::fromUtf8(curl().multi_strerror(added)));
    transfer->attachTo(this);
    m_running.insert(transfer);
}

void CurlMultiDriver::abandon(CurlTransfer *transfer)
{
    // Does nothing for a transfer that has already finished or been aborted, as it is no longer in
    // the set.
    if (m_running.remove(transfer))
        curl().multi_remove_handle(m_multi, transfer->handle());
}

void CurlMultiDriver::abortAll()
{
    // The set is emptied first, so a change to m_running during abort() cannot disturb this loop.
    const QSet<CurlTransfer *> running = std::exchange(m_running, {});
    for (CurlTransfer *transfer : running) {
        curl().multi_remove_handle(m_multi, transfer->handle());
        transfer->abort();
    }
}

int CurlMultiDriver::onSocketUpdate(CURL *, curl_socket_t socket, int what, void *self, void *)
{
    auto *driver = static_cast<CurlMultiDriver *>(self);
    if (what == CURL_POLL_REMOVE)
        driver->forgetSocket(socket);
    else
        driver->watchSocket(socket, what);
    // Curl takes 0 as success; -1 would make it fail the transfers in progress.
    return 0;
}

int CurlMultiDriver::onTimerUpdate(CURLM *, long timeoutMs, void *self)
{
    // curl forbids calling back into it from here; the timer does that later.
    auto *driver = static_cast<CurlMultiDriver *>(self);
    // A negative timeout means that no wake-up is wanted, and 0 fires on the next pass of the
    // event loop. Larger values are capped to what an int holds: where long has 64 bits,
    // 3,000,000,000 ms becomes 2,147,483,647.
    if (timeoutMs < 0)
        driver->m_timer.stop();
    else
        driver->m_timer.start(int(qMin(timeoutMs, long(std::numeric_limits<int>::max()))));
    return 0;
}

void CurlMultiDriver::watchSocket(curl_socket_t socket, int what)
{
    // A socket seen for the first time gets an entry with null pointers here, which is how the
    // check below knows to create the notifiers. Later calls only switch them on or off.
    SocketWatch &watch = m_sockets[socket];
    if (!watch.read) {
        watch.read = new QSocketNotifier(socket, QSocketNotifier::Read, this);
        connect(watch.read, &QSocketNotifier::activated, this, [this, socket] { act(socket, CURL_CSELECT_IN); });
        watch.write = new QSocketNotifier(socket, QSocketNotifier::Write, this);
        connect(watch.write, &QSocketNotifier::activated, this, [this, socket] { act(socket, CURL_CSELECT_OUT); });
    }
    watch.read->setEnabled(what == CURL_POLL_IN || what == CURL_POLL_INOUT);
    watch.write->setEnabled(what == CURL_POLL_OUT || what == CURL_POLL_INOUT);
}

void CurlMultiDriver::forgetSocket(curl_socket_t socket)
{
    const auto found = m_sockets.find(socket);
    if (found == m_sockets.end())
        return;
    // This may run inside one of these notifiers' own activated handler: switch them off
    // now and let the event loop delete them.
    for (QSocketNotifier *notifier : {found->second.read, found->second.write}) {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    // Erased at once, not when the notifiers are deleted: the system may reuse the socket number,
    // and the new socket needs notifiers of its own.
    m_sockets.erase(found);
}

void CurlMultiDriver::act(curl_socket_t socket, int events)
{
    int running = 0;
    curl().multi_socket_action(m_multi, socket, events, &running);
    // Any call into curl may end transfers, including ones on other sockets, so the finished ones
    // are collected after each event.
    collectFinished();
}

void CurlMultiDriver::collectFinished()
{
    int queued = 0;
    while (CURLMsg *message = curl().multi_info_read(m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // Copied out first, because the message is no longer valid once its handle has been
        // removed.
        CURL *easy = message->easy_handle;
        const CURLcode result = message->data.result;
        CurlTransfer *transfer = nullptr;
        curl().easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
        curl().multi_remove_handle(m_multi, easy);
        m_running.remove(transfer);
        // Comes last, when the transfer has left both curl and the set, so an abandon() from
        // within it has no effect.
        transfer->finish(result);
    }
}

} // namespace lorvan
