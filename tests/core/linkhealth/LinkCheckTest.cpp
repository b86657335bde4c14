// How one link is checked: the answers of real local peers (redirects, faults, a TLS site,
// a reserved name) and the class and reason each one gets. Then how a run tells this
// computer's own network from the sites: offline, a name lookup that fails for every name, a
// network sign-in page that sends every site to itself.
#include "linkhealth/LinkChecker.h"
#include "linkhealth/NetworkWatch.h"
#include "linkhealth/RetryAfter.h"

#include "FaultPeer.h"
#include "LocalWeb.h"
#include "LoopbackListener.h"
#include "SelfSignedTlsServer.h"
#include "TaskRunner.h"
#include "TestHttpServer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <sys/socket.h>

#include <functional>
#include <memory>

using namespace lorvan;
using namespace lorvan::test;
using namespace std::chrono_literals;

namespace {

// A short pause before the further try. Requests keep the full ten seconds but where a
// site never answers, so that a loaded machine is not mistaken for a slow site.
// The platform is told nothing: only the run's own evidence counts, whatever this machine's
// network is.
LinkCheckOptions quickOptions(std::chrono::milliseconds requestTimeout = 10s)
{
    LinkCheckOptions options;
    options.requestTimeout = requestTimeout;
    options.retryPause = 50ms;
    // Each call makes a fresh watch, so what one case tells it cannot reach the next. It is shared
    // by pointer: the options copied into a checker refer to the same watch, and a test can call
    // tell() on it while a run is under way.
    options.network = std::make_shared<NetworkWatch>();
    return options;
}

// A server's address with its name in place of its IP address: a name that is looked up.
QString byName(const QString &url)
{
    return QString(url).replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
}

// The peers one case needs; `server` is there for all of them.
struct Web {
    TestHttpServer server;
    // These stay null until a setup makes them. They live here and not in the setup, because the
    // peer has to go on running after the setup has returned its URL.
    std::unique_ptr<RefusingPort> refusing;
    std::unique_ptr<LoopbackListener> resetting;
    std::unique_ptr<SelfSignedTlsServer> tls;

    // The path has to begin with a slash, since the base URL is joined to it as it is.
    QString page(const QByteArray &path) const { return server.baseUrl() + QString::fromLatin1(path); }
};

// Sets up the peers and gives the URL to check.
using Setup = std::function<QString(Web &)>;

ScriptedAnswer answer(int status)
{
    return ScriptedAnswer::text(status, "text/html", "<title>t</title>");
}

// The location is sent exactly as given, so a case can use a relative one ("/new") or a whole URL.
// Assigning the list leaves Location as its one entry.
ScriptedAnswer redirect(int status, const QByteArray &location)
{
    ScriptedAnswer moved = ScriptedAnswer::text(status, "text/html", "");
    moved.headers = {{"Location", location}};
    return moved;
}

// The value goes out unparsed, as the site would write it: "1" asks for one second, "120" for two
// minutes.
ScriptedAnswer busy(int status, QByteArray retryAfter)
{
    ScriptedAnswer refused = answer(status);
    refused.headers = {{"Retry-After", std::move(retryAfter)}};
    return refused;
}

// Gives one entry per request in the form "HEAD /page", in the order of requests(). The target
// keeps its query.
QStringList requestLines(const TestHttpServer &server)
{
    QStringList lines;
    for (const RecordedRequest &request : server.requests())
        lines.append(QString::fromLatin1(request.method + ' ' + request.target));
    return lines;
}

// The link is checked beside a site that answers by name, as most sites of a collection
// do: the run has seen the network work, and the link's failure is the site's own.
LinkCheck checkOne(const QString &url, LinkCheckOptions options = quickOptions())
{
    // The witness is asked by name, so the run also sees a lookup succeed. Without that, a link
    // under .invalid would be left unjudged instead of being classed as gone.
    TestHttpServer witness;
    witness.on("HEAD", "/", ScriptedAnswer::text(200, "text/html", ""));
    LinkChecker checker(options);
    const QList<LinkCheck> results = runToEnd(checker.run({url, byName(witness.baseUrl() + "/")}), 60s);
    // The results also hold the witness, so the link is found by its URL and not by its place in
    // the list.
    for (const LinkCheck &check : results) {
        if (check.url == url)
            return check;
    }
    // A link the run could not judge has no entry in the results. Reaching this point means the
    // run blamed the network, which the cases using this helper do not expect.
    throw std::runtime_error("no result");
}

// Answers every request with a redirect to one address, as a network's sign-in page answers
// for every site, on the loopback address given (every 127.0.0.0/8 address is this machine).
class RedirectingPeer {
public:
    // No port is given, so the system picks a free one and url() reads it back. A constructor
    // cannot return a failure, so a failed listen is thrown.
    RedirectingPeer(const QString &address, QByteArray status, QByteArray location)
        : m_status(std::move(status))
        , m_location(std::move(location))
    {
        if (!m_server.listen(QHostAddress(address)))
            throw std::runtime_error("the redirecting peer could not listen");
        // The lambda keeps `this`, so the object must stay at one address; Network therefore holds
        // each peer by pointer. With m_server as the context, the connection ends when the server
        // does.
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request head may arrive in pieces. They are gathered per socket, and
                    // nothing is answered until the blank line that ends the head is there.
                    QByteArray &head = m_heads[socket];
                    head += socket->readAll();
                    if (!head.contains("\r\n\r\n"))
                        return;
                    // `head` refers into the hash, so it must not be used after this line.
                    m_heads.remove(socket);
                    // m_status holds both number and phrase, such as "302 Found". The zero length
                    // tells the client that no body follows, so the answer is complete at once.
                    socket->write("HTTP/1.1 " + m_status + "\r\nLocation: " + m_location
                                  + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    // This closes only after the bytes written above have been sent; abort() would
                    // drop them.
                    socket->disconnectFromHost();
                });
                // The socket is still inside its own signal here, so it is deleted later, from the
                // event loop.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    // The arguments are filled in by one call, in a single pass, so a percent sign in the path is
    // not taken for a placeholder. The port becomes text because that form of arg() takes strings.
    QString url(const QString &path) const
    {
        return QStringLiteral("http://%1:%2%3")
            .arg(m_server.serverAddress().toString(), QString::number(m_server.serverPort()), path);
    }

private:
    QTcpServer m_server;
    QByteArray m_status;
    QByteArray m_location;
    QHash<QTcpSocket *, QByteArray> m_heads;
};

// The peers of one run: a site, a network sign-in page and the sites that send there, ports
// where nothing listens.
struct Network {
    TestHttpServer site;
    TestHttpServer signIn;
    // The pointers keep each peer in place while the vector grows, which its captured `this`
    // depends on.
    std::vector<std::unique_ptr<RedirectingPeer>> sendingToSignIn;
    std::vector<std::unique_ptr<RefusingPort>> refusing;

    QString sentToSignIn(int peer, const QByteArray &status)
    {
        const QString address = QStringLiteral("127.0.0.%1").arg(peer + 2);
        sendingToSignIn.push_back(
            std::make_unique<RedirectingPeer>(address, status, signIn.baseUrl().toLatin1() + "/login?from=x"));
        return sendingToSignIn.back()->url(QStringLiteral("/page"));
    }
    // Each call adds another port, so two calls give two separate sites. The ports are kept until
    // the case ends, as the run asks them only after this has returned.
    QString refused()
    {
        refusing.push_back(std::make_unique<RefusingPort>());
        return refusing.back()->baseUrl() + "/page";
    }
};

using Links = std::function<QStringList(Network &)>;

} // namespace

// Qt Test stores the columns of a data table as meta types, so each type used in addColumn and
// QFETCH that Qt does not know has to be declared, outside any namespace.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Links)
Q_DECLARE_METATYPE(NetworkWatch::Reach)
Q_DECLARE_METATYPE(LinkRunEnd::Stop)

class LinkCheckTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a test with its table by name: the function runs once per row of the one
    // ending in _data. Renaming one without the other loses the rows.
    void classifiesWhatTheSiteAnswers_data();
    void classifiesWhatTheSiteAnswers();
    void asksAsABrowserWouldWithNothingOfTheUser();
    void readsRetryAfter_data();
    void readsRetryAfter();
    void theUsersOwnNetworkIsNotTheSitesFault_data();
    void theUsersOwnNetworkIsNotTheSitesFault();
    void goingOfflineKeepsWhatWasJudged();
};

void LinkCheckTest::classifiesWhatTheSiteAnswers_data()
{
    // A row only stores its setup. The test calls it later with a Web made for that row, so no
    // peer or scripted answer is shared between rows.
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<LinkHealth>("health");
    QTest::addColumn<int>("status");
    // "{base}" stands for the server's address, "{host}" for its name.
    QTest::addColumn<QString>("reason");
    // Filled only for a permanent move, with the address up to which the move is permanent; empty
    // for all other outcomes.
    QTest::addColumn<QString>("finalUrl");
    // Counts each redirect the site answered with, including a last one that was not followed. The
    // loop therefore has 2 and the ftp: case 1.
    QTest::addColumn<int>("redirects");
    QTest::addColumn<QStringList>("requests"); // as the server received them; not compared when empty
    // A lower bound only, so a slow machine cannot break a row; 0 asks for nothing.
    QTest::addColumn<int>("leastMilliseconds");

    QTest::newRow("200") << Setup([](Web &web) {
        web.server.on("HEAD", "/page", answer(200));
        return web.page("/page");
    }) << LinkHealth::Ok << 200
                         << "The page is there." << QString() << 0 << QStringList{"HEAD /page"} << 0;

    // A 405 says only that HEAD is not allowed, so the page is asked for again with GET. The body
    // has 3 << 20 = 3145728 bytes, so a large page must also come out as there.
    QTest::newRow("HEAD 405, then GET 200") << Setup([](Web &web) {
        web.server.on("HEAD", "/page", answer(405));
        web.server.on("GET", "/page", ScriptedAnswer::text(200, "text/html", QByteArray(3 << 20, 'x')));
        return web.page("/page");
    }) << LinkHealth::Ok << 200 << "The page is there."
                                            << QString() << 0 << QStringList{"HEAD /page", "GET /page"} << 0;

    // A 404 to HEAD is not believed by itself, as some servers answer HEAD wrongly. The GET
    // decides.
    QTest::newRow("HEAD 404, then GET 200") << Setup([](Web &web) {
        web.server.on("HEAD", "/page", answer(404));
        web.server.on("GET", "/page", answer(200));
        return web.page("/page");
    }) << LinkHealth::Ok << 200 << "The page is there."
                                            << QString() << 0 << QStringList{"HEAD /page", "GET /page"} << 0;

    QTest::newRow("404") << Setup([](Web &web) {
        web.server.on("HEAD", "/page", answer(404));
        web.server.on("GET", "/page", answer(404));
        return web.page("/page");
    }) << LinkHealth::Gone
                         << 404 << "The server answered 404: the page is gone." << QString() << 0
                         << QStringList{"HEAD /page", "GET /page"} << 0;

    // Unlike a 404, a 410 is final at once: the list of requests allows no GET after it.
    QTest::newRow("410") << Setup([](Web &web) {
        web.server.on("HEAD", "/page", answer(410));
        return web.page("/page");
    }) << LinkHealth::Gone
                         << 410 << "The server answered 410: the page was removed for good." << QString() << 0
                         << QStringList{"HEAD /page"} << 0;

    // One relative and one absolute location. Both 301 and 308 are permanent, so the whole chain
    // counts as a move and its end is the new address.
    QTest::newRow("a 301 chain to 200") << Setup([](Web &web) {
        web.server.on("HEAD", "/old", redirect(301, "/older-still"));
        web.server.on("HEAD", "/older-still", redirect(308, web.page("/new").toLatin1()));
        web.server.on("HEAD", "/new", answer(200));
        return web.page("/old");
    }) << LinkHealth::Moved << 200 << "Moved for good to {base}/new"
                                        << "{base}/new" << 2
                                        << QStringList{"HEAD /old", "HEAD /older-still", "HEAD /new"} << 0;

    // The permanent part ends at /new, so that is the address to keep. The 302 after it may lead
    // elsewhere tomorrow, and /today appears in the reason only.
    QTest::newRow("a 301 then a 302") << Setup([](Web &web) {
        web.server.on("HEAD", "/old", redirect(301, "/new"));
        web.server.on("HEAD", "/new", redirect(302, "/today"));
        web.server.on("HEAD", "/today", answer(200));
        return web.page("/old");
    }) << LinkHealth::Moved << 200 << "Moved for good to {base}/new, which sends on for now to {base}/today"
                                      << "{base}/new" << 2 << QStringList{"HEAD /old", "HEAD /new", "HEAD /today"} << 0;

    // A temporary redirect alone leaves the link as it is: the class stays Ok and no new address
    // is offered, though the redirect is counted.
    QTest::newRow("a 302") << Setup([](Web &web) {
        web.server.on("HEAD", "/page", redirect(302, "/login-wall"));
        web.server.on("HEAD", "/login-wall", answer(200));
        return web.page("/page");
    }) << LinkHealth::Ok << 200
                           << "The page is there, by way of a temporary redirect to {base}/login-wall" << QString() << 1
                           << QStringList{"HEAD /page", "HEAD /login-wall"} << 0;

    // /b leads back to /a, which was already asked, so the chain ends after two requests without a
    // third. The status is that of the last answer, 307.
    QTest::newRow("a loop") << Setup([](Web &web) {
        web.server.on("HEAD", "/a", redirect(301, "/b"));
        web.server.on("HEAD", "/b", redirect(307, "/a"));
        return web.page("/a");
    }) << LinkHealth::Failing
                            << 307 << "The address redirects in a loop: {base}/b leads back to {base}/a" << QString()
                            << 2 << QStringList{"HEAD /a", "HEAD /b"} << 0;

    // /hop0 to /hop4 redirect and /hop5 answers, which is exactly the limit of 5 and still a move.
    // The empty list leaves the requests uncompared.
    QTest::newRow("5 redirects") << Setup([](Web &web) {
        for (int i = 0; i < 5; ++i)
            web.server.on("HEAD", "/hop" + QByteArray::number(i), redirect(301, "/hop" + QByteArray::number(i + 1)));
        web.server.on("HEAD", "/hop5", answer(200));
        return web.page("/hop0");
    }) << LinkHealth::Moved << 200
                                 << "Moved for good to {base}/hop5"
                                 << "{base}/hop5" << 5 << QStringList() << 0;

    // One hop more: the answer of /hop5 is the sixth redirect. It is counted but not followed, so
    // /hop6 must not appear among the requests.
    QTest::newRow("6 redirects") << Setup([](Web &web) {
        for (int i = 0; i < 6; ++i)
            web.server.on("HEAD", "/hop" + QByteArray::number(i), redirect(301, "/hop" + QByteArray::number(i + 1)));
        web.server.on("HEAD", "/hop6", answer(200));
        return web.page("/hop0");
    }) << LinkHealth::Failing << 301
                                 << "The address redirects more than 5 times." << QString() << 6
                                 << QStringList{"HEAD /hop0", "HEAD /hop1", "HEAD /hop2",
                                                "HEAD /hop3", "HEAD /hop4", "HEAD /hop5"}
                                 << 0;

    // The scheme is judged before anything is sent, so the named host is not contacted. The 301 is
    // the answer of the first site.
    QTest::newRow("a redirect to ftp:") << Setup([](Web &web) {
        web.server.on("HEAD", "/file", redirect(301, "ftp://files.example.org/file.zip"));
        return web.page("/file");
    }) << LinkHealth::Failing << 301 << "The address redirects to a \"ftp:\" address, which is not followed."
                                        << QString() << 1 << QStringList{"HEAD /file"} << 0;

    // onNext() scripts one answer ahead of the standing one: the first HEAD gets 500, the further
    // try 200. That try repeats the HEAD; it does not turn to GET.
    QTest::newRow("500, then 200") << Setup([](Web &web) {
        web.server.onNext("HEAD", "/page", answer(500));
        web.server.on("HEAD", "/page", answer(200));
        return web.page("/page");
    }) << LinkHealth::Ok << 200 << "The page is there."
                                   << QString() << 0 << QStringList{"HEAD /page", "HEAD /page"} << 0;

    QTest::newRow("500 twice") << Setup([](Web &web) {
        web.server.on("HEAD", "/page", answer(500));
        return web.page("/page");
    }) << LinkHealth::Failing << 500
                               << "The server answered 500 twice: the site is failing." << QString() << 0
                               << QStringList{"HEAD /page", "HEAD /page"} << 0;

    // The wait the site asks for, 1 s, takes the place of the 50 ms pause from quickOptions. The
    // bound of 1000 ms would catch a try made too early.
    QTest::newRow("429 with Retry-After, then 200") << Setup([](Web &web) {
        web.server.onNext("HEAD", "/page", busy(429, "1"));
        web.server.on("HEAD", "/page", answer(200));
        return web.page("/page");
    }) << LinkHealth::Ok << 200 << "The page is there."
                                                    << QString() << 0 << QStringList{"HEAD /page", "HEAD /page"}
                                                    << 1000;

    // Still refused after the wait, the link is Unsure and not Failing: a site that limits
    // requests is at work, and the page itself was not seen.
    QTest::newRow("429 with Retry-After twice") << Setup([](Web &web) {
        web.server.on("HEAD", "/page", busy(429, "1"));
        return web.page("/page");
    }) << LinkHealth::Unsure << 429 << "The server answered 429: too many requests, even after waiting 1 s."
                                                << QString() << 0 << QStringList{"HEAD /page", "HEAD /page"} << 1000;

    // 120 s is above the limit of 30 s, so there is neither a wait nor a second try, and the one
    // HEAD settles it.
    QTest::newRow("503 asking for a wait of more than 30 s") << Setup([](Web &web) {
        web.server.on("HEAD", "/page", busy(503, "120"));
        return web.page("/page");
    }) << LinkHealth::Failing << 503
                                                             << "The server answered 503 and asked to wait 120 s; "
                                                                "Lorvan waits at most 30 s."
                                                             << QString() << 0 << QStringList{"HEAD /page"} << 0;

    QTest::newRow("401") << Setup([](Web &web) {
        web.server.on("HEAD", "/page", answer(401));
        return web.page("/page");
    }) << LinkHealth::Unsure
                         << 401 << "The server answered 401: the page asks for a sign-in, so it was not checked."
                         << QString() << 0 << QStringList{"HEAD /page"} << 0;

    // A 403 to HEAD is tried again with GET, as some sites refuse only HEAD. The 401 above is not,
    // since a sign-in would be asked for either way.
    QTest::newRow("403 to HEAD and GET") << Setup([](Web &web) {
        web.server.on("HEAD", "/page", answer(403));
        web.server.on("GET", "/page", answer(403));
        return web.page("/page");
    }) << LinkHealth::Unsure << 403 << "The server answered 403: the site refused the check."
                                         << QString() << 0 << QStringList{"HEAD /page", "GET /page"} << 0;

    // The request limit is 1 s here and the link is tried twice, so the check takes at least 2000
    // ms. No answer came, so the status is 0.
    QTest::newRow("a server that never answers") << Setup([](Web &web) {
        web.server.on("HEAD", "/page", ScriptedAnswer::held(answer(200)));
        return web.page("/page");
    }) << LinkHealth::Failing << 0 << "{host} did not answer within 1 s."
                                                 << QString() << 0 << QStringList{"HEAD /page", "HEAD /page"} << 2000;

    // The peer is not web.server, whose record would be empty, so the requests are not compared.
    // The same holds for the reset and certificate rows.
    QTest::newRow("refused") << Setup([](Web &web) {
        web.refusing = std::make_unique<RefusingPort>();
        return web.refusing->baseUrl() + "/page";
    }) << LinkHealth::Failing << 0
                             << "{host} refused the connection: no web server answers there." << QString() << 0
                             << QStringList() << 0;

    QTest::newRow("reset") << Setup([](Web &web) {
        // The request head is read first, so the connection breaks after it was made and used.
        // That separates a reset from a refusal, where no connection comes about.
        web.resetting = std::make_unique<LoopbackListener>([](int connection) {
            if (readRequestHead(connection))
                resetOnClose(connection);
            return false;
        });
        return web.resetting->baseUrl() + "/page";
    }) << LinkHealth::Failing
                           << 0 << "{host} broke off the connection (reset)." << QString() << 0 << QStringList() << 0;

    // The ending .invalid is reserved and never resolves, so this needs no outside network. The
    // witness in checkOne lets the failure count against the name.
    QTest::newRow("a name under .invalid")
        << Setup([](Web &) { return QStringLiteral("https://no-such-site.invalid/page"); }) << LinkHealth::Gone << 0
        << "The name no-such-site.invalid is not known." << QString() << 0 << QStringList() << 0;

    // The TLS handshake fails before any HTTP answer, so the status is 0. The page may well be
    // there, hence Unsure.
    QTest::newRow("a self-signed certificate") << Setup([](Web &web) {
        web.tls = std::make_unique<SelfSignedTlsServer>();
        return web.tls->baseUrl() + "/page";
    }) << LinkHealth::Unsure << 0 << "The certificate of {host} is not trusted, so the page was not checked."
                                               << QString() << 0 << QStringList() << 0;

    QTest::newRow("not a web address") << Setup([](Web &) { return QStringLiteral("file:///etc/hostname"); })
                                       << LinkHealth::Unsure << 0 << "Only web addresses (http or https) are checked."
                                       << QString() << 0 << QStringList() << 0;
}

void LinkCheckTest::classifiesWhatTheSiteAnswers()
{
    QFETCH(Setup, setup);
    QFETCH(LinkHealth, health);
    QFETCH(int, status);
    QFETCH(QString, reason);
    QFETCH(QString, finalUrl);
    QFETCH(int, redirects);
    QFETCH(QStringList, requests);
    QFETCH(int, leastMilliseconds);
    Web web;
    const QString url = setup(web);
    // The port is known only once the server listens, so rows carry placeholders that are filled
    // in here. The text is taken by value because replace() changes it.
    const auto expanded = [&web](QString text) {
        return text.replace("{base}", web.server.baseUrl()).replace("{host}", QStringLiteral("127.0.0.1"));
    };

    // Only where the site never answers is waiting the point, and then a second will do.
    const bool silent = reason.contains(QStringLiteral("did not answer"));

    QElapsedTimer clock;
    clock.start();
    const LinkCheck check = checkOne(url, quickOptions(silent ? 1s : 10s));

    QCOMPARE(check.url, url);
    QCOMPARE(check.reason, expanded(reason));
    // Compared as words, so that a mismatch prints the class names.
    QCOMPARE(healthWord(check.health), healthWord(health));
    QCOMPARE(check.status, status);
    QCOMPARE(check.finalUrl, expanded(finalUrl));
    QCOMPARE(check.redirects.size(), redirects);
    if (!requests.isEmpty())
        QCOMPARE(requestLines(web.server), requests);
    QVERIFY(clock.elapsed() >= leastMilliseconds);
    QVERIFY(qAbs(check.checkedAt.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    // secsTo() converts between time zones, so the line above would accept local time as well.
    // This one makes sure that UTC is what gets stored.
    QCOMPARE(check.checkedAt.timeSpec(), Qt::UTC);
}

void LinkCheckTest::asksAsABrowserWouldWithNothingOfTheUser()
{
    Web web;
    // The link takes a redirect and then a HEAD refused with 405, so three requests go out: the
    // first, the one after a redirect and the fallback GET. The header checks cover each kind.
    web.server.on("HEAD", "/page", redirect(301, "/moved"));
    web.server.on("HEAD", "/moved", answer(405));
    web.server.on("GET", "/moved", answer(200));

    const LinkCheck check = checkOne(web.page("/page"));

    // The relative "/moved" is recorded as a whole URL, resolved against the page that sent it.
    QCOMPARE(check.redirects, (QList<LinkRedirect>{{web.page("/page"), 301, web.page("/moved")}}));
    const QList<RecordedRequest> received = web.server.requests();
    QCOMPARE(received.size(), 3);
    for (const RecordedRequest &request : received) {
        QVERIFY(request.header("user-agent").startsWith("Mozilla/5.0 (X11; Linux x86_64)"));
        QVERIFY(!request.hasHeader("authorization"));
        QVERIFY(!request.hasHeader("cookie"));
        // An exact list, so any further header breaks the test, even a harmless one such as
        // Accept-Language. Whoever adds one to the requests has to add it here too.
        QCOMPARE(request.headerNames(), (QList<QByteArray>{"accept", "host", "user-agent"}));
    }
}

void LinkCheckTest::readsRetryAfter_data()
{
    QTest::addColumn<QByteArray>("value");
    // The -1 keeps "no usable value" apart from a wait of 0, which is a valid answer.
    QTest::addColumn<qint64>("milliseconds"); // -1: not a wait at all

    QTest::newRow("seconds") << QByteArray("7") << qint64(7000);
    QTest::newRow("no wait") << QByteArray(" 0 ") << qint64(0);
    // Dates are measured from the test's fixed time of 12:00:00 on that day: 12:00:30 is 30 s
    // ahead, so 30000.
    QTest::newRow("an HTTP date") << QByteArray("Wed, 16 Dec 2026 12:00:30 GMT") << qint64(30000);
    // The year has two digits, and 26 has to be read as 2026.
    QTest::newRow("the old RFC 850 date") << QByteArray("Wednesday, 16-Dec-26 12:01:00 GMT") << qint64(60000);
    // This form names no zone and is taken as GMT, which gives 5 s. Read as local time it would be
    // off by the machine's offset.
    QTest::newRow("asctime's date") << QByteArray("Wed Dec 16 12:00:05 2026") << qint64(5000);
    // An hour in the past gives a wait of 0, not a negative one, and is still a value that could
    // be read.
    QTest::newRow("a date already past") << QByteArray("Wed, 16 Dec 2026 11:00:00 GMT") << qint64(0);
    QTest::newRow("a negative number") << QByteArray("-5") << qint64(-1);
    QTest::newRow("words") << QByteArray("later") << qint64(-1);
    QTest::newRow("nothing") << QByteArray() << qint64(-1);
}

void LinkCheckTest::readsRetryAfter()
{
    QFETCH(QByteArray, value);
    QFETCH(qint64, milliseconds);
    const QDateTime now(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);

    const std::optional<std::chrono::milliseconds> wait = retryAfterWait(value, now);

    QCOMPARE(wait ? qint64(wait->count()) : qint64(-1), milliseconds);
}

void LinkCheckTest::theUsersOwnNetworkIsNotTheSitesFault_data()
{
    QTest::addColumn<Links>("links");
    QTest::addColumn<NetworkWatch::Reach>("reach");
    QTest::addColumn<bool>("behindPortal");
    // Per link, in order: its class ("Gone", ...), or "-" when it was not judged.
    QTest::addColumn<QStringList>("found");
    // A link never tried because the run had already stopped shows "-" but is not counted here.
    // That is why the offline rows expect two dashes and 0.
    QTest::addColumn<int>("unjudged"); // of those not judged, those that failed for the network's sake
    QTest::addColumn<LinkRunEnd::Stop>("stop");
    // Whether the run itself found a sign-in page from the redirects, as opposed to behindPortal,
    // which the platform reports.
    QTest::addColumn<bool>("signInSeen");
    using Reach = NetworkWatch::Reach;
    using Stop = LinkRunEnd::Stop;

    // The site is asked by name, so its answer also proves that lookups work.
    const auto fine = [](Network &network) {
        network.site.on("HEAD", "/fine", answer(200));
        return byName(network.site.baseUrl() + "/fine");
    };
    QTest::newRow("every name fails") << Links([](Network &) {
        return QStringList{"https://en.wikipedia.invalid/a", "https://b.invalid/", "http://c.invalid/"};
    }) << Reach::Unknown << false << QStringList{"-", "-", "-"}
                                      << 3 << Stop::None << false;
    // The platform's word does not outweigh the run's own evidence: with no lookup succeeding, the
    // names stay unjudged.
    QTest::newRow("every name fails, the platform says connected") << Links([](Network &) {
        return QStringList{"https://a.invalid/", "https://b.invalid/"};
    }) << Reach::Connected << false << QStringList{"-", "-"} << 2 << Stop::None
                                                                   << false;
    // `fine` is captured by value, because the row's lambda is called after this function has
    // returned.
    QTest::newRow("a name fails, another is looked up") << Links([fine](Network &network) {
        return QStringList{"https://a.invalid/", fine(network)};
    }) << Reach::Unknown << false << QStringList{"Gone", "OK"}
                                                        << 0 << Stop::None << false;
    // A site given by its address looks no name up.
    QTest::newRow("a name fails, only an address answers") << Links([](Network &network) {
        // The answer therefore says nothing about lookups: the address keeps its OK, while the
        // failed name stays unjudged.
        network.site.on("HEAD", "/fine", answer(200));
        return QStringList{"https://a.invalid/", network.site.baseUrl() + "/fine"};
    }) << Reach::Unknown << false << QStringList{"-", "OK"} << 1
                                                           << Stop::None << false;
    QTest::newRow("no site answers") << Links([](Network &network) {
        return QStringList{network.refused(), network.refused(), "https://a.invalid/"};
    }) << Reach::Unknown << false << QStringList{"-", "-", "-"}
                                     << 3 << Stop::None << false;
    // A refusal counts against the site once another site has answered in the same run; compare
    // the row above, where nothing does.
    QTest::newRow("one site refuses, another answers") << Links([fine](Network &network) {
        return QStringList{network.refused(), fine(network)};
    }) << Reach::Unknown << false << QStringList{"Failing", "OK"}
                                                       << 0 << Stop::None << false;
    // Enough failures with no site answering: the run stops rather than fail every link.
    QTest::newRow("many names fail") << Links([](Network &) {
        QStringList urls;
        // Four links more than it takes to stop. Exactly pauseAfter failures are expected as
        // unjudged, so the last four must not be counted, and the empty `found` asks for no
        // results at all.
        for (int i = 0; i < LinkChecker::pauseAfter + 4; ++i)
            urls << QStringLiteral("https://site-%1.invalid/").arg(i);
        return urls;
    }) << Reach::Unknown << false << QStringList()
                                     << LinkChecker::pauseAfter << Stop::Offline << false;
    QTest::newRow("the platform says disconnected") << Links([fine](Network &network) {
        return QStringList{fine(network), "https://a.invalid/"};
    }) << Reach::Disconnected << false << QStringList{"-", "-"}
                                                    << 0 << Stop::Offline << false;
    QTest::newRow("the platform says behind a sign-in page")
        << Links([fine](Network &network) { return QStringList{fine(network)}; }) << Reach::Connected << true
        << QStringList{"-"} << 0 << Stop::BehindPortal << false;
    // Three sites sent to one address, whatever the query: a sign-in page. A site's own move
    // on the same run stays a move.
    QTest::newRow("many sites sent to one address") << Links([](Network &network) {
        network.signIn.on("HEAD", "/login?from=x", answer(200));
        network.site.on("HEAD", "/old", redirect(301, "/new"));
        network.site.on("HEAD", "/new", answer(200));
        // Permanent and temporary redirects count alike towards a sign-in page. The last link
        // moves within its own site and has to keep its class.
        return QStringList{network.sentToSignIn(0, "301 Moved Permanently"), network.sentToSignIn(1, "302 Found"),
                           network.sentToSignIn(2, "308 Permanent Redirect"), network.site.baseUrl() + "/old"};
    }) << Reach::Unknown << false << QStringList{"Unsure", "Unsure", "Unsure", "Moved"}
                                                    << 0 << Stop::None << true;
    // Two sites may share an address for reasons of their own, so each is judged by its own
    // redirect: the 301 as Moved, the 302 as OK.
    QTest::newRow("two sites sent to one address") << Links([](Network &network) {
        network.signIn.on("HEAD", "/login?from=x", answer(200));
        return QStringList{network.sentToSignIn(0, "301 Moved Permanently"), network.sentToSignIn(1, "302 Found")};
    }) << Reach::Unknown << false << QStringList{"Moved", "OK"}
                                                   << 0 << Stop::None << false;
}

void LinkCheckTest::theUsersOwnNetworkIsNotTheSitesFault()
{
    QFETCH(Links, links);
    QFETCH(NetworkWatch::Reach, reach);
    QFETCH(bool, behindPortal);
    QFETCH(QStringList, found);
    QFETCH(int, unjudged);
    QFETCH(LinkRunEnd::Stop, stop);
    QFETCH(bool, signInSeen);
    Network network;
    // This starts the peers and scripts their answers, so it has to come before the run. `network`
    // outlives the run, which asks those peers.
    const QStringList urls = links(network);
    LinkCheckOptions options = quickOptions();
    options.network->tell(reach, behindPortal);
    LinkChecker checker(options);
    QStringList handedOver;
    checker.setChecked([&handedOver](const LinkCheck &check) { handedOver << check.url; });
    const QList<LinkCheck> results = runToEnd(checker.run(urls), 60s);

    // Results are looked up by URL, so the order in which links finish does not matter; `classes`
    // follows the order of the input.
    QHash<QString, LinkCheck> byUrl;
    for (const LinkCheck &check : results)
        byUrl.insert(check.url, check);
    QStringList classes;
    for (const QString &url : urls)
        classes << (byUrl.contains(url) ? healthWord(byUrl[url].health) : QStringLiteral("-"));
    if (!found.isEmpty())
        QCOMPARE(classes, found);
    else
        QVERIFY2(results.isEmpty(), qPrintable(classes.join(u' ')));
    const LinkRunEnd end = checker.runEnd();
    QCOMPARE(int(end.unjudged.size()), unjudged);
    QCOMPARE(end.stop, stop);
    // A run stopped for the network's sake must not look like one the user cancelled.
    QVERIFY(!checker.isCancelled());
    // Only what stands is handed over to be kept.
    QCOMPARE(handedOver.size(), results.size());
    // When the platform had already reported the trouble, the run has to stop before it asks any
    // site. The row with many failing names is left out by its Unknown reach, as it stops on its
    // own evidence.
    if (stop != LinkRunEnd::Stop::None && reach != NetworkWatch::Reach::Unknown)
        QCOMPARE(network.site.requests().size(), 0);

    QCOMPARE(end.portals.size(), signInSeen ? 1 : 0);
    if (signInSeen) {
        // The portal is named without its query: the sites were sent to "/login?from=x", and
        // "/login" is expected.
        QCOMPARE(end.portals.first(), network.signIn.baseUrl() + "/login");
        for (const LinkCheck &check : results) {
            if (check.health != LinkHealth::Unsure)
                continue;
            QCOMPARE(check.reason,
                     QStringLiteral("Many sites sent this computer to the same address (%1): a network "
                                    "sign-in page, not the site's own move.")
                         .arg(end.portals.first()));
            // The sign-in address must not be offered as the page's new home, even where the
            // redirect was a 301.
            QVERIFY(check.finalUrl.isEmpty());
        }
    }
}

void LinkCheckTest::goingOfflineKeepsWhatWasJudged()
{
    LocalWeb web(2);
    const QStringList urls{web.url(0, QStringLiteral("/after/0/a")), web.url(1, QStringLiteral("/held/b"))};
    LinkCheckOptions options = quickOptions();
    options.network->tell(NetworkWatch::Reach::Connected, false);
    LinkChecker checker(options);
    int done = 0;
    checker.setProgress([&done](int finished, int) { done = finished; });
    // The task starts to run at once, up to its first wait. It is kept in a variable so that the
    // test can step in before it ends.
    QCoro::Task<QList<LinkCheck>> running = checker.run(urls);
    // The event loop turns here until one link is finished, and below until the other is held by
    // the server. Both must be so before the network is reported gone, or the test would not meet
    // a run half done.
    QTRY_COMPARE(done, 1);
    QTRY_COMPARE(web.heldCount(), 1);
    options.network->tell(NetworkWatch::Reach::Disconnected, false);
    // The limit of 5 s is below the request timeout of 10 s, so the run has to end because of the
    // report and not because the held request timed out.
    const QList<LinkCheck> results = runToEnd(std::move(running), 5s);

    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first().url, urls.first());
    QCOMPARE(results.first().health, LinkHealth::Ok);
    QCOMPARE(checker.runEnd().stop, LinkRunEnd::Stop::Offline);
    QVERIFY(!checker.isCancelled());
    // The request under way was broken off.
    QTRY_COMPARE(web.openConnections(), 0);
    // Released only after the connections are seen closed; earlier, the server's own answer could
    // have closed them and hidden a request left running.
    web.releaseHeld();
}

QTEST_GUILESS_MAIN(LinkCheckTest)
#include "LinkCheckTest.moc"
