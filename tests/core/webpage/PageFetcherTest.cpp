// The title of a page for a new entry: read from HTML, and fetched from real local servers
// that redirect, stall, send too much, send something else than HTML or another charset.
#include "webpage/PageFetcher.h"

#include "FaultPeer.h"
#include "LoopbackListener.h"
#include "SelfSignedTlsServer.h"
#include "TaskRunner.h"
#include "TestHttpServer.h"

#include <QTest>
#include <QTimer>

#include <sys/socket.h>

#include <memory>

using namespace lorvan;
using namespace lorvan::test;

namespace {

// Short enough that no test waits long for a page that never answers.
const PageFetchLimits quickLimits{std::chrono::milliseconds(400), 2 * 1024 * 1024, 5};

// The fetcher only reads pages whose type is HTML, so the default type names it together with the
// charset; largePage, slowPage and others rely on that default and pass a body alone.
ScriptedAnswer html(QByteArray body, QByteArray contentType = "text/html; charset=utf-8")
{
    return ScriptedAnswer::text(200, std::move(contentType), std::move(body));
}

ScriptedAnswer redirectTo(const QByteArray &location, int status = 302)
{
    ScriptedAnswer answer = ScriptedAnswer::text(status, "text/html", "moved");
    // This assignment replaces the whole header list, so a caller that wants a further header has
    // to append it to the returned answer, as plainGetWithoutCredentials does with its cookie.
    answer.headers = {{"Location", location}};
    return answer;
}

// The result of one fetch, with one side filled: a summary and an empty error, or an error text
// and an empty summary. Tests compare both, so a title that slips through beside an error is
// noticed.
struct Outcome {
    PageSummary summary;
    QString error;
};

// Turns the exception of a failed fetch into a plain value that QCOMPARE can check. Only
// PageFetchError is caught; another exception leaves this function and ends the test.
Outcome fetchFrom(const QString &url, PageFetchLimits limits = quickLimits)
{
    // The fetcher is made anew for each call, so nothing can carry over from one fetch to the
    // next, and it lives until runToEnd is done with the task.
    PageFetcher fetcher(limits);
    try {
        // Both starting the fetch and waiting for it are inside the try, so it does not matter
        // which of the two throws.
        return {runToEnd(fetcher.fetch(url)), QString()};
    } catch (const PageFetchError &error) {
        return {{}, error.text()};
    }
}

// A peer that reads the request and answers `reply` (perhaps nothing), then closes.
std::unique_ptr<LoopbackListener> replyingPeer(QByteArray reply)
{
    // The reply is captured by value because the listener keeps the lambda after this function and
    // its parameter are gone.
    return std::make_unique<LoopbackListener>([reply](int connection) {
        // The request is read before anything is sent: closing a socket that still has unread
        // input can reset the connection, and the client would then see a reset instead of an
        // orderly close. An empty reply sends nothing.
        if (readRequestHead(connection))
            sendAll(connection, reply);
        return false;
    });
}

} // namespace

// Each slot ending in _data fills a table, and the slot of the same name without that ending runs
// once per row, fetching the columns by name. Servers are local to a run, so request counts start
// at zero each time.
class PageFetcherTest : public QObject {
    Q_OBJECT

private slots:
    void summary_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::newRow("title") << "<html><head><title>Plain</title></head></html>"
                               << "Plain"
                               << "";
        // A named, a decimal and a hexadecimal reference in one title; &#x1F642; lies beyond
        // U+FFFF and becomes two UTF-16 units in the QString.
        QTest::newRow("entities decoded") << "<title>Fish &amp; Chips &lt;3 &eacute;t&#233; &#x1F642;</title>"
                                          << "Fish & Chips <3 été 🙂"
                                          << "";
        // Runs of spaces, tabs and line breaks become one space, and those at either end go away
        // entirely.
        QTest::newRow("white space collapsed") << "<title>\n   Two\t\tlines\r\n  here  </title>"
                                               << "Two lines here"
                                               << "";
        // HTML parses the content of a title as text with entities but without tags, so <b> has to
        // survive as written.
        QTest::newRow("tags inside the title stay text") << "<title>a <b>bold</b> claim</title>"
                                                         << "a <b>bold</b> claim"
                                                         << "";
        // og:title stands in when there is no title element, and its value goes through the same
        // white space rule: " Open  Graph " becomes "Open Graph".
        QTest::newRow("og:title without a title") << "<meta property=\"og:title\" content=\" Open  Graph \"><meta "
                                                     "property=\"og:description\" content=\"About it\">"
                                                  << "Open Graph"
                                                  << "About it";
        // The og:title comes first in the page and still loses, so the choice goes by kind and not
        // by position. The row also covers unquoted attribute values, a capital letter in
        // name=Description and entities inside an attribute.
        QTest::newRow("title before og:title, description before og:description")
            << "<meta property=og:title content=OG><title>Own</title><meta name=Description content='Said "
               "&quot;here&quot;'>"
               "<meta property=og:description content=OGD>"
            << "Own"
            << "Said \"here\"";
        // A title counts as empty after its white space is collapsed, so two spaces are as good as
        // no title.
        QTest::newRow("an empty title falls back to og:title")
            << "<title>  </title><meta property=og:title content=Fallback>"
            << "Fallback"
            << "";
        QTest::newRow("the first title counts") << "<title>First</title><body><title>Second</title>"
                                                << "First"
                                                << "";
        // An svg element may have a title of its own, which names the drawing; with no other title
        // in the page the result stays empty.
        QTest::newRow("an svg title is not the page's") << "<body><svg><title>Icon</title></svg></body>"
                                                        << ""
                                                        << "";
        // Finding nothing is no error for summarisePage, which returns empty strings. A fetch of
        // such a page does fail, as the "no title" row of pageKinds shows.
        QTest::newRow("none") << "<p>No title at all"
                              << ""
                              << "";
        // The ellipsis counts towards the limit: 400 characters become 299 plus the ellipsis,
        // which is 300.
        QTest::newRow("cut at 300 characters")
            << "<title>" + QString(400, u'x') + "</title>" << QString(299, u'x') + u'…' << "";
        // The boundary itself: exactly 300 characters fit, so nothing is cut and no ellipsis is
        // added.
        QTest::newRow("300 characters stay whole")
            << "<title>" + QString(300, u'y') + "</title>" << QString(300, u'y') << "";
        // 298 letters and two emoji of two UTF-16 units each make 302, which is too long. Keeping
        // 299 units would split the first emoji's surrogate pair, so the cut moves back to 298 and
        // the result is 299 units with the ellipsis.
        QTest::newRow("no half emoji at the cut")
            << "<title>" + QString(298, u'z') + QString::fromUtf8("🙂🙂") + "</title>" << QString(298, u'z') + u'…'
            << "";
    }
    void summary()
    {
        QFETCH(QString, html);
        QFETCH(QString, title);
        QFETCH(QString, description);
        const PageSummary summary = summarisePage(html);
        QCOMPARE(summary.title, title);
        QCOMPARE(summary.description, description);
        // QString::size counts UTF-16 units, so the limit is in those units and not in visible
        // characters.
        QVERIFY(summary.title.size() <= kPageTitleLimit);
    }

    // A plain GET that looks like a browser's and carries nothing of the user's: no bearer
    // token, no cookie, even one the page's server set on the way through a redirect.
    void plainGetWithoutCredentials()
    {
        TestHttpServer server;
        ScriptedAnswer moved = redirectTo("/page");
        // Path=/ makes the cookie valid for /page too, so a client that kept cookies would send it
        // with the second request, where the loop below would find it.
        moved.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("session=secret; Path=/")));
        server.on("GET", "/start", moved);
        server.on("GET", "/page", html("<title>Welcome</title><meta name=description content='The page'>"));
        const Outcome outcome = fetchFrom(server.baseUrl() + QStringLiteral("/start"));
        QCOMPARE(outcome.error, QString());
        QCOMPARE(outcome.summary, (PageSummary{QStringLiteral("Welcome"), QStringLiteral("The page")}));
        const QList<RecordedRequest> requests = server.requests();
        // One request for the redirect and one for the page; the checks below have to hold for
        // both, since a header could be added on either.
        QCOMPARE(requests.size(), 2);
        for (const RecordedRequest &request : requests) {
            QCOMPARE(request.method, QByteArray("GET"));
            QVERIFY(!request.hasHeader("Authorization"));
            QVERIFY(!request.hasHeader("Cookie"));
            QVERIFY(request.header("User-Agent").startsWith("Mozilla/5.0"));
            QVERIFY(request.header("Accept").startsWith("text/html"));
            QVERIFY(request.body.isEmpty());
        }
    }

    void redirects_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<QString>("error");
        QTest::newRow("five redirects are followed") << 5 << "";
        // The limit is the third value of quickLimits, and the message repeats it.
        QTest::newRow("a sixth is not") << 6 << "The page redirects more than 5 times.";
    }
    // A chain of relative and absolute redirects with every kind of redirect status.
    void redirects()
    {
        QFETCH(int, hops);
        QFETCH(QString, error);
        TestHttpServer server;
        // One status per hop, indexed by the hop number; a data row with more than six hops needs
        // a longer list.
        const QList<int> statuses{301, 302, 303, 307, 308, 302};
        for (int hop = 0; hop < hops; ++hop) {
            const QByteArray next = "/hop" + QByteArray::number(hop + 1);
            // Even hops give a path alone and odd hops a full address: /hop0 points to "/hop1",
            // while /hop1 points to the server's base address followed by "/hop2".
            const QByteArray location = hop % 2 ? server.baseUrl().toUtf8() + next : next;
            server.on("GET", "/hop" + QByteArray::number(hop), redirectTo(location, statuses[hop]));
        }
        // The page is there in the failing row too, behind the sixth redirect, so a fetcher that
        // followed one redirect too many would come back with a title.
        server.on("GET", "/hop" + QByteArray::number(hops), html("<title>At the end</title>"));
        const Outcome outcome = fetchFrom(server.baseUrl() + QStringLiteral("/hop0"));
        QCOMPARE(outcome.error, error);
        QCOMPARE(outcome.summary.title, error.isEmpty() ? QStringLiteral("At the end") : QString());
        // Five hops take six requests, /hop0 to /hop5. With six hops the answer of /hop5 is one
        // redirect too many and /hop6 is not asked for, so the count is again six: min(7, 6).
        QCOMPARE(server.requests().size(), std::min(hops + 1, 6));
    }

    void refusedAnswers_data()
    {
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<QString>("error");
        QTest::newRow("redirect to file:")
            << QByteArray("file:///etc/passwd")
            << "The page redirects to a \"file:\" address, which Lorvan does not follow.";
        QTest::newRow("redirect to ftp:") << QByteArray("ftp://127.0.0.1/page.html")
                                          << "The page redirects to a \"ftp:\" address, which Lorvan does not follow.";
        QTest::newRow("redirect to javascript:")
            << QByteArray("javascript:alert(1)")
            << "The page redirects to a \"javascript:\" address, which Lorvan does not follow.";
        // An empty location in this table means that the answer has no Location header at all.
        QTest::newRow("redirect nowhere") << QByteArray() << "The page redirects without saying where to.";
    }
    void refusedAnswers()
    {
        QFETCH(QByteArray, location);
        QFETCH(QString, error);
        TestHttpServer server;
        // redirectTo would send a Location header with an empty value, which is a different case,
        // so the answer without the header is built directly.
        server.on("GET", "/", location.isEmpty() ? ScriptedAnswer::text(302, "text/html", "") : redirectTo(location));
        QCOMPARE(fetchFrom(server.baseUrl() + QStringLiteral("/")).error, error);
        // The server saw the first request and nothing after it, so the refused redirect did not
        // lead back to it in another form.
        QCOMPARE(server.requests().size(), 1);
    }

    void pageKinds_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("error");
        // The byte e9 is é in Latin-1 but not valid UTF-8 in this place, so a wrong choice of
        // charset would change the title.
        QTest::newRow("Latin-1 by the header") << QByteArray("text/html; charset=ISO-8859-1")
                                               << QByteArray("<title>Caf\xe9 cr\xe8me</title>") << 200 << "Café crème"
                                               << "";
        QTest::newRow("Latin-1 by the meta")
            << QByteArray("text/html") << QByteArray("<meta charset=\"iso-8859-1\"><title>Gr\xfc\xdf Gott</title>")
            << 200 << "Grüß Gott"
            << "";
        // The bytes 93 and 94 are curly quotes in windows-1252 and control characters in strict
        // Latin-1, so the row shows which table was used.
        QTest::newRow("http-equiv meta")
            << QByteArray("text/html")
            << QByteArray("<meta http-equiv=Content-Type content='text/html; charset=windows-1252'>"
                          "<title>\x93quoted\x94</title>")
            << 200 << "\u201cquoted\u201d"
            << "";
        // The bytes are UTF-8, two for each of ü and ß. Read by the charset in the meta they would
        // come out as four wrong characters.
        QTest::newRow("header beats meta")
            << QByteArray("text/html; charset=utf-8")
            << QByteArray("<meta charset=iso-8859-1><title>Gr\xc3\xbc\xc3\x9f</title>") << 200 << "Grüß"
            << "";
        // With no charset in the header or the page the bytes are read as UTF-8, here three for
        // each character.
        QTest::newRow("UTF-8 without any charset")
            << QByteArray("text/html") << QByteArray("<title>\xe6\x97\xa5\xe6\x9c\xac</title>") << 200 << "日本"
            << "";
        QTest::newRow("XHTML") << QByteArray("application/xhtml+xml")
                               << QByteArray("<html><head><title>X</title></head></html>") << 200 << "X"
                               << "";
        // A missing type is not held against the page: it is read as HTML, while a type that names
        // something else is refused.
        QTest::newRow("no content type") << QByteArray() << QByteArray("<title>Untyped</title>") << 200 << "Untyped"
                                         << "";
        // A charset that is named but unknown is an error; there is no fall back to UTF-8, which
        // would give a title of doubtful letters.
        QTest::newRow("an unknown charset")
            << QByteArray("text/html; charset=x-martian") << QByteArray("<title>?</title>") << 200 << ""
            << "The page is written in the character set \"x-martian\", which Lorvan cannot read.";
        QTest::newRow("a PDF") << QByteArray("application/pdf") << QByteArray("%PDF-1.4") << 200 << ""
                               << "That is not an HTML page (it is \"application/pdf\").";
        // The body contains a "title" key, but the content type alone decides that this is no
        // page.
        QTest::newRow("JSON") << QByteArray("application/json") << QByteArray("{\"title\":\"no\"}") << 200 << ""
                              << "That is not an HTML page (it is \"application/json\").";
        QTest::newRow("no title") << QByteArray("text/html") << QByteArray("<p>Nothing") << 200 << ""
                                  << "The page has no title.";
        // The error page has a perfectly readable title, and the status has to win, or an entry
        // would be named "Not Found".
        QTest::newRow("not found") << QByteArray("text/html") << QByteArray("<title>Not Found</title>") << 404 << ""
                                   << "The page answered with status 404.";
        QTest::newRow("server error") << QByteArray("text/html") << QByteArray("<title>Oops</title>") << 500 << ""
                                      << "The page answered with status 500.";
    }
    void pageKinds()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, title);
        QFETCH(QString, error);
        TestHttpServer server;
        server.on("GET", "/p", ScriptedAnswer::text(status, contentType, body));
        const Outcome outcome = fetchFrom(server.baseUrl() + QStringLiteral("/p"));
        QCOMPARE(outcome.error, error);
        // In the rows with an error the expected title is empty, because fetchFrom returns an
        // empty summary for a failed fetch.
        QCOMPARE(outcome.summary.title, title);
    }

    // 50 MB: reading stops at 2 MB, which is where the title of any real page is.
    void largePage()
    {
        TestHttpServer server;
        QByteArray filler(50 * 1024 * 1024, 'a');
        QByteArray titled = "<html><head><title>Huge</title></head><body><p>" + filler;
        // The filler sits inside a comment that ends long after the 2 MB limit, so the title
        // behind it is in the page but not in the part that is read.
        QByteArray untitled = "<html><head><!-- " + filler + " --><title>Too late</title>";
        server.on("GET", "/titled", html(std::move(titled)));
        server.on("GET", "/untitled", html(std::move(untitled)));
        // A large body takes the local server a while to hand over: more time than the others.
        const PageFetchLimits limits{std::chrono::seconds(30), 2 * 1024 * 1024, 5};
        const Outcome titledPage = fetchFrom(server.baseUrl() + QStringLiteral("/titled"), limits);
        QCOMPARE(titledPage.error, QString());
        QCOMPARE(titledPage.summary.title, QStringLiteral("Huge"));
        // The message differs from the "The page has no title." of pageKinds because reading was
        // cut off here, and a title may well follow.
        QCOMPARE(fetchFrom(server.baseUrl() + QStringLiteral("/untitled"), limits).error,
                 QStringLiteral("The page has no title in its first 2 MB."));
    }

    // A page that never answers, and one that answers in part and then stalls: the whole
    // fetch gives up at its limit (10 s in the program, less here).
    void slowPage()
    {
        TestHttpServer server;
        server.on("GET", "/never", ScriptedAnswer::held(html("<title>Late</title>")));
        // This redirect is answered at once and the page behind it is held, so the time runs out
        // during the second request.
        server.on("GET", "/hop", redirectTo("/never"));
        // The 400 ms of quickLimits appear in the message as 0.4 s; changing that limit means
        // changing this text.
        QCOMPARE(fetchFrom(server.baseUrl() + QStringLiteral("/never")).error,
                 QStringLiteral("The page did not answer in 0.4 s."));
        QCOMPARE(fetchFrom(server.baseUrl() + QStringLiteral("/hop")).error,
                 QStringLiteral("The page did not answer in 0.4 s."));
        // Lets go of the answers still held before the server is destroyed at the end of the
        // function.
        server.releaseHeld();
    }

    void cancel()
    {
        TestHttpServer server;
        server.on("GET", "/never", ScriptedAnswer::held(html("<title>Late</title>")));
        // The fetcher is made here rather than in fetchFrom because the test has to call cancel on
        // it. Its ten minutes are far longer than the 60 s given to runToEnd, so a time limit of
        // its own cannot be what ends the fetch.
        PageFetcher fetcher(PageFetchLimits{std::chrono::minutes(10), 1024, 5});
        // The timer fires once runToEnd lets events run. Waiting for the held request first makes
        // sure that cancel meets a request under way and not one that has yet to be sent.
        QTimer::singleShot(0, [&] {
            QTRY_COMPARE(server.heldCount(), 1);
            fetcher.cancel();
        });
        try {
            runToEnd(fetcher.fetch(server.baseUrl() + QStringLiteral("/never")), std::chrono::seconds(60));
            // A fetch that returns normally is the failure here: the expected way out is the
            // exception below.
            QFAIL("a cancelled fetch gave a title");
        } catch (const PageFetchError &error) {
            QCOMPARE(error.text(), QStringLiteral("The fetch was stopped."));
        }
        server.releaseHeld();
    }

    // What went wrong on the way to the page, in the user's words rather than the HTTP
    // library's, each against a real peer that fails in that way.
    void failuresInPlainWords_data()
    {
        // The peer column is a key that failuresInPlainWords turns into a server or an address. A
        // new key needs its own branch there, since an unknown one ends in the last branch and
        // gets a peer that sends nothing.
        QTest::addColumn<QString>("peer");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << "refusing port"
                                 << "The site refused the connection: no web server answers at that address.";
        QTest::newRow("no such host")
            << "unknown host"
            << "No site of that name was found. Check the address, or whether you are online.";
        QTest::newRow("untrusted certificate")
            << "self-signed"
            << "The site's certificate is not trusted, so Lorvan did not read the page.";
        QTest::newRow("https to a plain web server") << "plain server over https"
                                                     << "A secure connection to the site could not be set up.";
        QTest::newRow("reset") << "reset mid-body"
                               << "The site broke off the connection before the page arrived.";
        QTest::newRow("cut short") << "cut short"
                                   << "The site broke off the connection before the page arrived.";
        QTest::newRow("closed unanswered") << "no reply"
                                           << "The site closed the connection without answering.";
        QTest::newRow("not HTTP") << "not HTTP"
                                  << "The site answered in a way Lorvan cannot read.";
    }
    void failuresInPlainWords()
    {
        QFETCH(QString, peer);
        QFETCH(QString, error);
        // A name lookup may wait for a slow resolver; it must not run into the time limit.
        const PageFetchLimits limits{std::chrono::seconds(60), 2 * 1024 * 1024, 5};
        QString url;
        // The peers are declared outside the branches so that the one created stays alive until
        // the fetch at the end is over. The others stay null.
        std::unique_ptr<RefusingPort> refusing;
        std::unique_ptr<SelfSignedTlsServer> selfSigned;
        std::unique_ptr<TestHttpServer> plain;
        std::unique_ptr<FaultPeer> faulty;
        std::unique_ptr<LoopbackListener> replying;
        if (peer == "refusing port") {
            refusing = std::make_unique<RefusingPort>();
            url = refusing->baseUrl() + QStringLiteral("/page");
        } else if (peer == "unknown host") {
            // Names under "invalid" never exist.
            url = QStringLiteral("http://no-such-host.invalid/page");
        } else if (peer == "self-signed") {
            selfSigned = std::make_unique<SelfSignedTlsServer>();
            url = selfSigned->baseUrl() + QStringLiteral("/page");
        } else if (peer == "plain server over https") {
            plain = std::make_unique<TestHttpServer>();
            // The port belongs to a server that speaks plain HTTP, so the client's TLS handshake
            // gets no proper reply.
            url = plain->baseUrl().replace(QStringLiteral("http:"), QStringLiteral("https:")) + QStringLiteral("/page");
        } else if (peer == "reset mid-body" || peer == "cut short") {
            // One peer ends the connection too early and the other resets it; the user is told the
            // same in both cases.
            faulty = std::make_unique<FaultPeer>(peer == "cut short" ? FaultPeer::Fault::CutShort
                                                                     : FaultPeer::Fault::ResetMidBody);
            url = faulty->baseUrl() + QStringLiteral("/page");
        } else {
            // The greeting of an SSH server is a complete line but no HTTP status line. The "no
            // reply" row takes the empty array and so gets a close without an answer.
            replying = replyingPeer(peer == "not HTTP" ? QByteArray("SSH-2.0-OpenSSH_9.2\r\n") : QByteArray());
            url = replying->baseUrl() + QStringLiteral("/page");
        }
        QCOMPARE(fetchFrom(url, limits).error, error);
    }

    void notAWebAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("ftp") << "ftp://example.org/";
        QTest::newRow("no scheme") << "example.org";
        QTest::newRow("empty") << "";
        // The scheme is allowed here, so this row is refused for its missing host alone.
        QTest::newRow("no host") << "http://";
    }
    void notAWebAddress()
    {
        QFETCH(QString, url);
        // One message covers a wrong scheme, a missing scheme, an empty text and a missing host.
        QCOMPARE(fetchFrom(url).error, QStringLiteral("Only web addresses (http or https) can be fetched."));
    }
};

// The fetches need an event loop but no window, so a core application is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(PageFetcherTest)
#include "PageFetcherTest.moc"
