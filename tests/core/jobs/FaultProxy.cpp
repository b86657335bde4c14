/*
 * Takes one HTTP request from an accepted connection, asks the rule what to do with it, and
 * answers with an error, drops the connection, or passes the request to the server and writes back
 * what it said. The rule decides before the server is contacted, so a broken request changes
 * nothing there. Each connection carries a single request.
 */
#include "FaultProxy.h"

#include <httplib.h>

#include <QList>

#include <sys/socket.h>

namespace lorvan::test {

namespace {

QByteArray answer(int status, const QByteArray &contentType, const QByteArray &body)
{
    // The stated length and "Connection: close" tell the client where the answer ends and that it
    // needs a new connection for its next request.
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + contentType
        + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Of the request's headers only authorization and content-type are kept for the server.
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
    // The head may arrive in several pieces, so reading goes on until the blank line is found.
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
    // The last read may have brought part of the body too. With 100 bytes announced and 60 already
    // here, the loop waits for 40 more.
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
}

FaultProxy::~FaultProxy() = default;

void FaultProxy::handle(int connection)
{
    Received received;
    if (!readRequest(connection, received))
        return;
    FaultProxy::Request &request = received.request;
    // Counts requests, not entries, so the retry of a creation gets a new number.
    if (request.method == "POST" && request.target.endsWith("/api/entries"))
        request.entryCreation = ++m_entryCreations;
    switch (m_rule(request)) {
    case Action::Answer500:
        // Counted before the answer goes out, so the number is up to date once the client has it.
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
        resetOnClose(connection);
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
    // Answered with 502 and left out of m_faults, because the rule did not ask for this failure.
    if (!result) {
        sendAll(connection, answer(502, "text/plain", "the server did not answer the proxy"));
        return;
    }
    sendAll(connection,
            answer(result->status, QByteArray::fromStdString(result->get_header_value("Content-Type")),
                   QByteArray::fromStdString(result->body)));
}

} // namespace lorvan::test
