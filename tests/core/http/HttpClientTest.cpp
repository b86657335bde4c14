/*
 * Checks what the HTTP client puts on the wire and what it makes of the answers, against servers
 * run by the test itself. A test scripts the answers first, starts a request with send, and lets
 * runToEnd drive the returned task to its response or its exception. Then it compares the response
 * with the script and the recorded requests with what was asked for. Where the server's own
 * reading of a request would hide details, a raw peer gives the plain bytes, and a faulty peer
 * stands in for an answer that never ends. Each test has its own client and server, so nothing
 * carries over.
 */
#include "errors/Error.h"
#include "http/HttpClient.h"

#include "FaultPeer.h"
#include "RawHttpPeer.h"
#include "TaskRunner.h"
#include "TestHttpServer.h"

#include <QCoroTask>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

using namespace lorvan;
using namespace lorvan::test;

namespace {

// Fills in only method and address. Headers, body and body limit keep their defaults, and the
// tests that need them set them afterwards.
HttpRequest requestTo(const QString &url, QByteArray method = "GET")
{
    HttpRequest request;
    request.method = std::move(method);
    request.url = url;
    return request;
}

// The message of the TransportError a request ends with, or a failure of the test.
QString transportFailureOf(HttpClient &client, HttpRequest request)
{
    // Only a TransportError is turned into its message; an exception of another type passes on to
    // the test.
    try {
        runToEnd(client.send(std::move(request)));
    } catch (const TransportError &error) {
        return error.text();
    }
    // Reached when the request succeeds. The callers look for a certain beginning or certain
    // words, which this text does not have, so their checks fail and print it.
    return QStringLiteral("<no TransportError>");
}

} // namespace

class HttpClientTest : public QObject {
    Q_OBJECT

private slots:
    void sendsTheTargetExactlyAsWritten_data();
    void sendsTheTargetExactlyAsWritten();
    void sendsMethodHeadersAndBodyAsGiven_data();
    void sendsMethodHeadersAndBodyAsGiven();
    void putsExactlyTheseBytesOnTheWire();
    void refusesHeaderValuesWithLineBreaks();
    void readsStatusContentTypeAndBodyBytes_data();
    void readsStatusContentTypeAndBodyBytes();
    void usesANewConnectionForEveryRequest();
    void doesNotFollowRedirects();
    void failsWithTransportErrorWhenNobodyListens();
    void refusesSchemesOtherThanHttp();
    void aRequestThatNeverEndsLeavesTheLoopAndOtherRequestsRunning();
    void overlappingRequestsEachGetTheirOwnAnswer();
    void endsAtTheHeadForHeadOrANoughtBodyLimit_data();
    void endsAtTheHeadForHeadOrANoughtBodyLimit();
    void readsRetryAfterAsSent();
};

void HttpClientTest::sendsTheTargetExactlyAsWritten_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("double slash") << QByteArray("//api/auth/login");
    QTest::newRow("path prefix") << QByteArray("/mounted/below/api/entries");
    // Resolving the dots would turn this target into /api/users/me, which is another resource. The
    // next row has the same dots percent-encoded, and these must be neither decoded nor resolved.
    QTest::newRow("dot-dot segment") << QByteArray("/api/entries/../users/me");
    QTest::newRow("encoded dots stay encoded") << QByteArray("/api/entries/%2E%2E");
    // Decoded, the slash would split one path segment "a/b" into two.
    QTest::newRow("encoded slash stays encoded") << QByteArray("/api/tags/a%2Fb");
}

void HttpClientTest::sendsTheTargetExactlyAsWritten()
{
    QFETCH(QByteArray, target);
    TestHttpServer server;
    server.on("GET", target, ScriptedAnswer::json(200, "{}"));
    HttpClient client;

    const HttpResponse response = runToEnd(client.send(requestTo(server.baseUrl() + QString::fromLatin1(target))));

    QCOMPARE(response.status, 200);
    QCOMPARE(server.requests().size(), 1);
    // Compares with what the server received, since a right status alone would not prove that the
    // target arrived unchanged.
    QCOMPARE(server.requests().first().target, target);
}

void HttpClientTest::sendsMethodHeadersAndBodyAsGiven_data()
{
    QTest::addColumn<QByteArray>("method");
    // The optional tells a request without a body from one whose body is empty. The two differ in
    // the headers sent.
    QTest::addColumn<std::optional<QByteArray>>("body");
    QTest::addColumn<QList<QByteArray>>("expectedHeaderNames");

    // The complete lists of header names, lower-case and in alphabetical order. As the whole list
    // is compared, a header the client adds by itself, such as a user agent or an accept line,
    // fails the test.
    const QList<QByteArray> withBody{"authorization", "content-length", "content-type", "host"};
    const QList<QByteArray> withoutBody{"authorization", "content-type", "host"};
    // Longer than the size from which curl would ask for "100-continue" on its own.
    const QByteArray large = QByteArray(5000, 'x');
    QTest::newRow("POST") << QByteArray("POST") << std::optional<QByteArray>("{\"a\":\"\xc3\xa9\"}") << withBody;
    QTest::newRow("PUT, large body") << QByteArray("PUT") << std::optional<QByteArray>(large) << withBody;
    // An empty body is still a body: content-length must be sent, with the value 0.
    QTest::newRow("POST, empty body") << QByteArray("POST") << std::optional<QByteArray>(QByteArray()) << withBody;
    QTest::newRow("GET") << QByteArray("GET") << std::optional<QByteArray>() << withoutBody;
    QTest::newRow("DELETE") << QByteArray("DELETE") << std::optional<QByteArray>() << withoutBody;
}

void HttpClientTest::sendsMethodHeadersAndBodyAsGiven()
{
    QFETCH(QByteArray, method);
    QFETCH(std::optional<QByteArray>, body);
    QFETCH(QList<QByteArray>, expectedHeaderNames);
    TestHttpServer server;
    server.onAny(ScriptedAnswer::json(200, "{}"));
    HttpClient client;

    HttpRequest request = requestTo(server.baseUrl() + "/api/things", method);
    request.headers = {{"content-type", "application/json; charset=utf-8"}, {"authorization", "Bearer abc"}};
    request.body = body;
    runToEnd(client.send(request));

    QCOMPARE(server.requests().size(), 1);
    const RecordedRequest received = server.requests().first();
    QCOMPARE(received.method, method);
    QCOMPARE(received.headerNames(), expectedHeaderNames);
    QCOMPARE(received.header("content-type"), QByteArray("application/json; charset=utf-8"));
    QCOMPARE(received.header("authorization"), QByteArray("Bearer abc"));
    // For a request without a body the server must have received no bytes at all.
    QCOMPARE(received.body, body.value_or(QByteArray()));
    // The length counts bytes: 5000 for the large body, 0 for the empty one, and 10 for the first
    // row, where é takes two bytes.
    if (body)
        QCOMPARE(received.header("content-length"), QByteArray::number(body->size()));
}

void HttpClientTest::putsExactlyTheseBytesOnTheWire()
{
    RawHttpPeer peer;
    HttpClient client;
    // The double slash and the dot segment are there to be found again, unresolved, in the request
    // line below.
    HttpRequest request = requestTo(peer.baseUrl() + "//api/x/../y", "PUT");
    // "Bearer " ends in a blank and x-empty has no value, two cases that are easily lost when
    // headers are handed on: curl drops a header given as a name and a colon with nothing after
    // it.
    request.headers
        = {{"content-type", "application/json; charset=utf-8"}, {"authorization", "Bearer "}, {"x-empty", ""}};
    // Ten bytes but nine characters, so the Content-Length of 10 below also shows that bytes are
    // counted.
    request.body = QByteArray("{\"k\":\"\xc3\xa9\"}");

    const HttpResponse response = runToEnd(client.send(request));

    QCOMPARE(response.status, 200);
    QCOMPARE(peer.requests().size(), 1);
    // The port differs from run to run, so it is taken from behind the last colon of the base URL
    // and put into the expected Host line.
    const QByteArray port = peer.baseUrl().section(':', -1).toLatin1();
    // Trailing blanks and empty values survive; curl adds only Host and Content-Length.
    QCOMPARE(peer.requests().first(),
             "PUT //api/x/../y HTTP/1.1\r\n"
             "Host: 127.0.0.1:"
                 + port
                 + "\r\n"
                   "content-type: application/json; charset=utf-8\r\n"
                   "authorization: Bearer \r\n"
                   "x-empty:\r\n"
                   "Content-Length: 10\r\n"
                   "\r\n"
                   "{\"k\":\"\xc3\xa9\"}");
}

void HttpClientTest::refusesHeaderValuesWithLineBreaks()
{
    RawHttpPeer peer;
    HttpClient client;
    HttpRequest request = requestTo(peer.baseUrl() + "/x");
    // Sent as it is, this value would end the authorization line and begin a second header,
    // x-injected.
    request.headers = {{"authorization", "Bearer a\r\nx-injected: yes"}};

    const QString message = transportFailureOf(client, request);

    QVERIFY2(message.contains("line break"), qPrintable(message));
    // The request must be refused before it is sent, not fail after the peer has seen it.
    QVERIFY(peer.requests().isEmpty());
}

void HttpClientTest::readsStatusContentTypeAndBodyBytes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("json") << 200 << QByteArray("application/json; charset=utf-8") << QByteArray("[1,2]");
    // The length 4 is needed because the first byte is zero: without it the array would end there
    // and be empty. The body must come back unchanged, without being treated as text.
    QTest::newRow("bytes that are no text")
        << 500 << QByteArray("application/octet-stream") << QByteArray("\x00\xff\xfe\x80", 4);
    // Without a content type the response holds an empty one, and a status of 404 or 500 is an
    // ordinary response here, not an exception.
    QTest::newRow("no content type") << 404 << QByteArray() << QByteArray("plain");
    QTest::newRow("no body") << 204 << QByteArray() << QByteArray();
}

void HttpClientTest::readsStatusContentTypeAndBodyBytes()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    TestHttpServer server;
    server.on("GET", "/x", ScriptedAnswer::text(status, contentType, body));
    HttpClient client;

    const HttpResponse response = runToEnd(client.send(requestTo(server.baseUrl() + "/x")));

    QCOMPARE(response.status, status);
    QCOMPARE(response.contentType, contentType);
    QCOMPARE(response.body, body);
}

void HttpClientTest::usesANewConnectionForEveryRequest()
{
    TestHttpServer server;
    server.onAny(ScriptedAnswer::json(200, "{}"));
    HttpClient client;

    runToEnd(client.send(requestTo(server.baseUrl() + "/one")));
    runToEnd(client.send(requestTo(server.baseUrl() + "/two")));

    const QList<RecordedRequest> received = server.requests();
    QCOMPARE(received.size(), 2);
    // Each connection has its own port on the client's side, so equal ports would mean that the
    // first connection was used again.
    QVERIFY(received.at(0).peerPort != received.at(1).peerPort);
    // The client may leave the connection header out or send "close", but it must not ask to keep
    // the connection open.
    QVERIFY(!received.at(0).hasHeader("connection") || received.at(0).header("connection") == "close");
}

void HttpClientTest::doesNotFollowRedirects()
{
    TestHttpServer server;
    ScriptedAnswer redirect = ScriptedAnswer::text(302, "text/plain", "moved");
    redirect.headers = {{"Location", "/elsewhere"}};
    server.on("GET", "/start", redirect);
    // The place pointed to does answer, so following the redirect would show as status 200 and a
    // second recorded request.
    server.on("GET", "/elsewhere", ScriptedAnswer::json(200, "{}"));
    HttpClient client;

    HttpRequest request = requestTo(server.baseUrl() + "/start");
    request.headers = {{"authorization", "Bearer secret"}};
    const HttpResponse response = runToEnd(client.send(request));

    QCOMPARE(response.status, 302);
    QCOMPARE(response.body, QByteArray("moved"));
    QCOMPARE(server.requests().size(), 1);
}

void HttpClientTest::failsWithTransportErrorWhenNobodyListens()
{
    // Listening for a moment makes the system choose a free port. Once the placeholder is closed
    // nobody listens on it, so the connection is refused.
    QTcpServer placeholder;
    QVERIFY(placeholder.listen(QHostAddress::LocalHost));
    const quint16 closedPort = placeholder.serverPort();
    placeholder.close();
    HttpClient client;

    const QString message
        = transportFailureOf(client, requestTo(QStringLiteral("http://127.0.0.1:%1/api").arg(closedPort)));

    QVERIFY2(message.startsWith("The request to the server failed: "), qPrintable(message));
    // Looks for one word regardless of case, so the test does not hang on the full wording behind
    // the fixed beginning.
    QVERIFY2(message.contains("connect", Qt::CaseInsensitive), qPrintable(message));
}

void HttpClientTest::refusesSchemesOtherThanHttp()
{
    HttpClient client;
    // libcurl can read local files through file: addresses. The client must refuse this one with
    // the same kind of error as a failed connection.
    const QString message = transportFailureOf(client, requestTo(QStringLiteral("file:///etc/hostname")));
    QVERIFY2(message.startsWith("The request to the server failed: "), qPrintable(message));
}

void HttpClientTest::aRequestThatNeverEndsLeavesTheLoopAndOtherRequestsRunning()
{
    TestHttpServer server;
    // The server keeps this answer back until releaseHeld is called, which makes the request hang
    // for as long as the test needs.
    server.on("GET", "/slow", ScriptedAnswer::held(ScriptedAnswer::json(200, "\"late\"")));
    server.on("GET", "/fast", ScriptedAnswer::json(200, "\"quick\""));
    HttpClient client;

    auto slow = client.send(requestTo(server.baseUrl() + "/slow"));
    // Waits until the slow request has reached the server. Before that, the checks below would not
    // show that it is pending next to the others.
    QTRY_COMPARE(server.heldCount(), 1);

    bool timerFired = false;
    // A timer with no delay fires only when the event loop runs, so it would stay silent if the
    // pending request blocked the loop.
    QTimer::singleShot(0, [&timerFired] { timerFired = true; });
    const HttpResponse fast = runToEnd(client.send(requestTo(server.baseUrl() + "/fast")));
    QCOMPARE(fast.body, QByteArray("\"quick\""));
    QTRY_VERIFY(timerFired);
    // The fast request has ended by now while the slow one is still open, so neither waited for
    // the other.
    QVERIFY(!slow.isReady());

    server.releaseHeld();
    // The held request was not harmed by the wait and ends with its own answer once released.
    const HttpResponse late = runToEnd(std::move(slow));
    QCOMPARE(late.body, QByteArray("\"late\""));
}

void HttpClientTest::overlappingRequestsEachGetTheirOwnAnswer()
{
    TestHttpServer server;
    const int count = 6;
    for (int i = 0; i < count; ++i) {
        // The body is the number of the request, so an answer given to the wrong task is noticed.
        ScriptedAnswer answer = ScriptedAnswer::json(200, QByteArray::number(i));
        // Requests 0, 2 and 4 are held, while 1, 3 and 5 are answered at once.
        answer.hold = i % 2 == 0; // half of them wait, so the answers arrive out of order
        server.on("GET", "/item/" + QByteArray::number(i), answer);
    }
    HttpClient client;

    // The tasks are stored before the first one is awaited, so the six requests are under way
    // together.
    std::vector<QCoro::Task<HttpResponse>> tasks;
    for (int i = 0; i < count; ++i)
        tasks.push_back(client.send(requestTo(server.baseUrl() + "/item/" + QString::number(i))));
    // Waits for the three held requests to arrive. Releasing earlier could miss one of them, which
    // would then never be answered.
    QTRY_COMPARE(server.heldCount(), count / 2);
    server.releaseHeld();

    // Takes the tasks in the order they were started, not in the order they ended: a task that is
    // already done just hands over its result.
    for (int i = 0; i < count; ++i)
        QCOMPARE(runToEnd(std::move(tasks[size_t(i)])).body, QByteArray::number(i));
}

void HttpClientTest::endsAtTheHeadForHeadOrANoughtBodyLimit_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<std::optional<qsizetype>>("bodyLimit");
    // A HEAD request gets no body limit: the method alone must make the client stop after the
    // head.
    QTest::newRow("HEAD") << QByteArray("HEAD") << std::optional<qsizetype>();
    // A limit of 0 is not the same as no limit. It asks for status and headers only, even though
    // GET would bring a body.
    QTest::newRow("GET, body limit 0") << QByteArray("GET") << std::optional<qsizetype>(0);
}

void HttpClientTest::endsAtTheHeadForHeadOrANoughtBodyLimit()
{
    QFETCH(QByteArray, method);
    QFETCH(std::optional<qsizetype>, bodyLimit);
    // The answer announces a long body, sends its start and then never another byte: only a
    // request that stops at the head can end.
    FaultPeer peer(FaultPeer::Fault::NeverEnds);
    HttpClient client;

    HttpRequest request = requestTo(peer.baseUrl() + "/page", method);
    request.bodyLimit = bodyLimit;
    // A client that waited for the announced body would not come back from this line.
    const HttpResponse response = runToEnd(client.send(request));

    QCOMPARE(response.status, 200);
    // The start of the body that the peer did send must not appear in the response.
    QVERIFY(response.body.isEmpty());
    // The peer counts its answer once it has sent it, on its own thread: the client may have
    // read the head before the count goes up.
    QTRY_COMPARE(peer.answeredCount(), 1);
}

void HttpClientTest::readsRetryAfterAsSent()
{
    TestHttpServer server;
    ScriptedAnswer busy = ScriptedAnswer::text(429, "text/plain", "slow down");
    // The header may carry a number of seconds or a date. The client passes the text on unread, so
    // the date form shows that nothing tries to make a number of it.
    busy.headers = {{"Retry-After", "Wed, 21 Oct 2026 07:28:00 GMT"}};
    server.on("GET", "/busy", busy);
    server.on("GET", "/calm", ScriptedAnswer::text(200, "text/plain", "fine"));
    HttpClient client;

    QCOMPARE(runToEnd(client.send(requestTo(server.baseUrl() + "/busy"))).retryAfter,
             QByteArray("Wed, 21 Oct 2026 07:28:00 GMT"));
    // Without the header the value is empty, which callers can tell from a wait the server asked
    // for.
    QCOMPARE(runToEnd(client.send(requestTo(server.baseUrl() + "/calm"))).retryAfter, QByteArray());
}

// Creates a core application without a GUI. The event loop it provides is needed here, as
// requests, timers and the QTRY checks make progress through it.
QTEST_GUILESS_MAIN(HttpClientTest)
#include "HttpClientTest.moc"
