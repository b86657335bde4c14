#include "FaultProxy.h"

#include <httplib.h>

#include <QList>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace lorvan::test {

namespace {

void sendAll(int fd, const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}

QByteArray answer(int status, const QByteArray &contentType, const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + contentType
        + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

struct Received {
    FaultProxy::Request request;
    httplib::Headers headers;
};

// Reads one whole request: its head and a body of the length it announces.
bool readRequest(int fd, Received &received)
{
    QByteArray bytes;
    char buffer[65536];
    qsizetype headEnd = -1;
    while ((headEnd = bytes.indexOf("\r\n\r\n")) < 0) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        bytes.append(buffer, n);
    }
    const QList<QByteArray> lines = bytes.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() < 2)
        return false;
    received.request.method = requestLine[0];
    received.request.target = requestLine[1];
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        if (name == "content-length")
            length = value.toLongLong();
        else if (name == "authorization" || name == "content-type")
            received.headers.emplace(name.toStdString(), value.toStdString());
    }
    QByteArray body = bytes.mid(headEnd + 4);
    while (body.size() < length) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        body.append(buffer, n);
    }
    received.request.body = body;
    return true;
}

} // namespace

FaultProxy::FaultProxy(int serverPort, Rule rule)
    : m_serverPort(serverPort)
    , m_rule(std::move(rule))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0
        || ::listen(m_listener, 64) != 0 || ::pipe2(m_wakeUp, O_CLOEXEC) != 0)
        throw std::runtime_error("FaultProxy: cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

FaultProxy::~FaultProxy()
{
    const char stop = 's';
    [[maybe_unused]] const ssize_t written = ::write(m_wakeUp[1], &stop, 1);
    m_thread.join();
    ::close(m_listener);
    ::close(m_wakeUp[0]);
    ::close(m_wakeUp[1]);
}

QString FaultProxy::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void FaultProxy::serve()
{
    while (true) {
        pollfd watched[2] = {{m_listener, POLLIN, 0}, {m_wakeUp[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0)
            continue;
        if (watched[1].revents != 0)
            break;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        handle(connection);
        ::close(connection);
    }
}

void FaultProxy::handle(int connection)
{
    Received received;
    if (!readRequest(connection, received))
        return;
    FaultProxy::Request &request = received.request;
    if (request.method == "POST" && request.target.endsWith("/api/entries"))
        request.entryCreation = ++m_entryCreations;
    switch (m_rule(request)) {
    case Action::Answer500:
        ++m_faults;
        sendAll(connection, answer(500, "text/plain", "the server is overloaded"));
        return;
    case Action::Answer401:
        ++m_faults;
        sendAll(connection,
                answer(401, "application/json",
                       "{\"error\":\"the session is unknown or has expired; please log in again\"}"));
        return;
    case Action::Reset: {
        ++m_faults;
        // Closing with a zero linger time sends RST instead of FIN.
        const linger abort{1, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        return;
    }
    case Action::Forward:
        break;
    }
    httplib::Client server("127.0.0.1", m_serverPort);
    httplib::Request forwarded;
    forwarded.method = request.method.toStdString();
    forwarded.path = request.target.toStdString();
    forwarded.headers = received.headers;
    forwarded.body = request.body.toStdString();
    const httplib::Result result = server.send(forwarded);
    if (!result) {
        sendAll(connection, answer(502, "text/plain", "the server did not answer the proxy"));
        return;
    }
    sendAll(connection,
            answer(result->status, QByteArray::fromStdString(result->get_header_value("Content-Type")),
                   QByteArray::fromStdString(result->body)));
}

} // namespace lorvan::test
