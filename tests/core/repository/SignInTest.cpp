/*
 * Drives login and registration of an ApiRepository against a scripted local HTTP server and
 * checks both what goes out and what ends up in the session store. Table rows name the call as
 * text, and signInBy turns that name into the matching coroutine, so one test body serves both
 * calls. outcomeOf runs a task and reduces it to a kind and a text, while runToEnd hands back the
 * plain result. Each test, or each loop pass, builds its own rig or peer, so recorded requests and
 * store changes start out empty. The byte-level test uses a raw peer instead of the scripted
 * server.
 */
#include "Outcome.h"
#include "RawHttpPeer.h"
#include "RepositoryRig.h"

#include <QTcpServer>
#include <QTest>

using namespace lorvan;
using namespace lorvan::test;

namespace {

// Besides serving as a success body, this is sent with status 201 in the refusal table, where both
// members must show up in the error text. Changing a member here therefore means changing that
// expected text too.
const QByteArray tokenAnswer = R"({"token":"tok-new","expires":"never"})";

// Runs the call named by the text: "login" becomes true if the returned token is not empty, and
// every other name goes to register_. The repository and the name are held by reference, so both
// must outlive the task; callers here run it to its end within the same statement. The strings
// come by value, so the coroutine frame owns them.
QCoro::Task<bool> signInBy(ApiRepository &repository, const QString &call, QString username, QString password,
                           QString url)
{
    if (call == QLatin1String("login")) {
        const QString token = co_await repository.login(std::move(username), std::move(password), std::move(url));
        co_return !token.isEmpty();
    }
    co_return co_await repository.register_(std::move(username), std::move(password), std::move(url));
}

} // namespace

// Qt Test runs the private slots as test functions, and a slot whose name ends in _data fills the
// rows for the slot named without that ending. Renaming one of a pair without the other cuts the
// test off from its rows.
class SignInTest : public QObject {
    Q_OBJECT

private slots:
    void sendsToTheBaseUrlFollowedByThePath_data();
    void sendsToTheBaseUrlFollowedByThePath();
    void sendsNothingWhenTheAddressIsNoUri_data();
    void sendsNothingWhenTheAddressIsNoUri();
    void sendsExactlyThisRequest_data();
    void sendsExactlyThisRequest();
    void turnsRefusalsIntoErrorsAndStoresNothing_data();
    void turnsRefusalsIntoErrorsAndStoresNothing();
    void loginStoresTokenUsernameAndUrlInThatOrder();
    void registerStoresUsernameAndUrlButNoToken();
    void storeFailureComesAfterTheServerAccepted();
    void unreachableServerIsATransportError();
    void theLastSignInToSucceedDecidesTheStoredValues();
};

// The path is appended to the base as plain text, with no slash merged or dropped: a base ending
// in "/links/" plus "/api/auth/login" gives "/links//api/auth/login". The rows with two slashes
// pin this down, so tidying up the address would fail them.
void SignInTest::sendsToTheBaseUrlFollowedByThePath_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("baseSuffix");
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("login") << "login"
                           << "" << QByteArray("/api/auth/login");
    QTest::newRow("login, trailing slash") << "login"
                                           << "/" << QByteArray("//api/auth/login");
    QTest::newRow("login, path prefix") << "login"
                                        << "/links" << QByteArray("/links/api/auth/login");
    QTest::newRow("login, prefix and slash") << "login"
                                             << "/links/" << QByteArray("/links//api/auth/login");
    QTest::newRow("register") << "register"
                              << "" << QByteArray("/api/auth/signup");
    QTest::newRow("register, trailing slash") << "register"
                                              << "/" << QByteArray("//api/auth/signup");
}

void SignInTest::sendsToTheBaseUrlFollowedByThePath()
{
    QFETCH(QString, call);
    QFETCH(QString, baseSuffix);
    QFETCH(QByteArray, target);
    RepositoryRig rig;
    // Only the expected target is scripted with the token answer, so a request to a differently
    // joined path would not succeed.
    rig.server.on("POST", target, ScriptedAnswer::json(200, tokenAnswer));
    const QString base = rig.server.baseUrl() + baseSuffix;

    const Outcome outcome = outcomeOf(signInBy(rig.repository, call, "ann", "pw", base));

    QCOMPARE(outcome.kind, QString("success"));
    QCOMPARE(rig.server.requests().size(), 1);
    QCOMPARE(rig.server.requests().first().target, target);
    // The stored address is the one passed in, suffix included, not a cleaned form or the full
    // request address. Later calls build on this value.
    QCOMPARE(rig.store->value(SessionKey::Url), std::optional<QString>(base));
}

// The rows without "{base}" pass through the replacement unchanged. They cover addresses that are
// broken as a whole, while the first three break only the path behind a working host and port.
void SignInTest::sendsNothingWhenTheAddressIsNoUri_data()
{
    // "{base}" stands for the live server's base URL, so a request would have been seen.
    QTest::addColumn<QString>("address");
    QTest::newRow("blank inside") << "{base}/my links";
    QTest::newRow("bad percent escape") << "{base}/%zz";
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("{base}/café");
    QTest::newRow("unclosed IPv6 bracket") << "http://[::1";
    QTest::newRow("no scheme") << "127.0.0.1";
    QTest::newRow("empty") << "";
}

void SignInTest::sendsNothingWhenTheAddressIsNoUri()
{
    QFETCH(QString, address);
    // Both calls must reject the address in the same way. A new rig for each keeps the requests
    // and changes of the first from being counted for the second.
    for (const QString call : {"login", "register"}) {
        RepositoryRig rig;
        // Any request at all would be answered with a success, so a call that skipped the address
        // check would end as "success" and leave a recorded request behind.
        rig.server.onAny(ScriptedAnswer::json(200, tokenAnswer));
        // replace() changes the string it is called on, so it works on a copy and the fetched row
        // stays intact for the second pass.
        const QString base = QString(address).replace("{base}", rig.server.baseUrl());

        const Outcome outcome = outcomeOf(signInBy(rig.repository, call, "ann", "pw", base));

        QCOMPARE(outcome.kind, QString("UriError"));
        QVERIFY2(outcome.text.contains(base), qPrintable(outcome.text));
        QVERIFY(rig.server.requests().isEmpty());
        QVERIFY(rig.store->changes.isEmpty());
    }
}

void SignInTest::sendsExactlyThisRequest_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("login") << "login" << QByteArray("/api/auth/login");
    QTest::newRow("register") << "register" << QByteArray("/api/auth/signup");
}

// Compares the whole request byte for byte, which covers the order and letter case of the headers
// as well as their values. A header added by the HTTP client, such as a user agent, would fail it.
void SignInTest::sendsExactlyThisRequest()
{
    QFETCH(QString, call);
    QFETCH(QByteArray, target);
    // The Content-Length must match the body: {"token":"t"} is 13 bytes. Anyone changing the token
    // here has to change the number as well. Registration receives the same answer.
    RawHttpPeer peer(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 13\r\n\r\n{\"token\":\"t\"}");
    auto store = std::make_shared<MemorySessionStore>();
    ApiRepository repository(store, std::make_shared<HttpClient>());
    // Quotes, a backslash, a control character and letters beyond ASCII, in name and password.
    const QString username = QString::fromUtf8("Zoë \"Z\"");
    const QString password = QString::fromUtf8("p\"w\\d\t€😀");

    QCOMPARE(outcomeOf(signInBy(repository, call, username, password, peer.baseUrl())).kind, QString("success"));

    const QByteArray body = "{\"username\":\"Zo\xc3\xab "
                            "\\\"Z\\\"\",\"cleartext_password\":\"p\\\"w\\\\d\\t\xe2\x82\xac\xf0\x9f\x98\x80\"}";
    const QByteArray port = QByteArray::number(peer.baseUrl().section(':', -1).toInt());
    QCOMPARE(peer.requests().size(), 1);
    QCOMPARE(peer.requests().first(),
             "POST " + target
                 + " HTTP/1.1\r\n"
                   "Host: 127.0.0.1:"
                 + port
                 + "\r\n"
                   "content-type: application/json; charset=utf-8\r\n"
                   "Content-Length: "
                 + QByteArray::number(body.size())
                 + "\r\n"
                   "\r\n"
                 + body);
}

// The rows fall into three groups. A status other than 200 with a readable JSON body gives
// RequestFailure, a body that cannot be decoded gives FormatError whatever the status, and a 200
// whose JSON has the wrong shape gives TypeError. An empty text column means that the message is
// not compared.
void SignInTest::turnsRefusalsIntoErrorsAndStoresNothing_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");

    const QByteArray json = "application/json";
    QTest::newRow("JSON string") << "login" << 401 << json << QByteArray("\"wrong password\"") << "RequestFailure"
                                 << "Exception: wrong password";
    // A null body adds nothing to the message, not even the colon.
    QTest::newRow("JSON null") << "login" << 400 << json << QByteArray("null") << "RequestFailure"
                               << "Exception";
    // The members must appear in the order they were sent: error, code, at. A QJsonObject would
    // hand them out sorted by key, with "at" first, so the text cannot be built from one.
    QTest::newRow("JSON object, members in order")
        << "login" << 403 << json << QByteArray(R"({"error":"bad","code":7,"at":[1.5,true]})") << "RequestFailure"
        << "Exception: {error: bad, code: 7, at: [1.5, true]}";
    // Only status 200 counts as success. Even a 201 that carries a usable token is refused, and
    // its body is printed like that of any other refusal.
    QTest::newRow("201 is no success") << "login" << 201 << json << tokenAnswer << "RequestFailure"
                                       << "Exception: {token: tok-new, expires: never}";
    // Empty input is not valid JSON, so decoding fails before a RequestFailure can be built, and
    // the caller sees FormatError instead of the 401.
    QTest::newRow("401, empty body") << "login" << 401 << json << QByteArray() << "FormatError"
                                     << "";
    QTest::newRow("204, empty body") << "login" << 204 << json << QByteArray() << "FormatError"
                                     << "";
    QTest::newRow("HTML error page") << "login" << 500 << QByteArray("text/html")
                                     << QByteArray("<html><body>down</body></html>") << "FormatError"
                                     << "";
    QTest::newRow("JSON without charset is UTF-8") << "login" << 401 << json << QByteArray("\"caf\xc3\xa9\"")
                                                   << "RequestFailure" << QString::fromUtf8("Exception: café");
    // The declared charset decides how the bytes are read. The single byte E9 is é in Latin-1, but
    // the next row sends the same byte without a charset, where UTF-8 applies and the byte is
    // invalid.
    QTest::newRow("JSON in Latin-1") << "login" << 401 << QByteArray("application/json; charset=ISO-8859-1")
                                     << QByteArray("\"caf\xe9\"") << "RequestFailure"
                                     << QString::fromUtf8("Exception: café");
    QTest::newRow("JSON, invalid UTF-8") << "login" << 401 << json << QByteArray("\"caf\xe9\"") << "FormatError"
                                         << "";
    // From here the status is fine and the body is at fault. It must parse, be an object and hold
    // a text under "token"; the first failing step picks between FormatError and TypeError.
    QTest::newRow("200, no JSON") << "login" << 200 << json << QByteArray("welcome") << "FormatError"
                                  << "";
    QTest::newRow("200, empty body") << "login" << 200 << json << QByteArray() << "FormatError"
                                     << "";
    QTest::newRow("200, not an object") << "login" << 200 << json << QByteArray("[\"tok\"]") << "TypeError"
                                        << "";
    QTest::newRow("200, no token") << "login" << 200 << json << QByteArray("{\"user\":\"ann\"}") << "TypeError"
                                   << "";
    QTest::newRow("200, token not a text") << "login" << 200 << json << QByteArray("{\"token\":42}") << "TypeError"
                                           << "";
    QTest::newRow("200, token null") << "login" << 200 << json << QByteArray("{\"token\":null}") << "TypeError"
                                     << "";
    // Refused registrations decode their body as login does, although an accepted one leaves it
    // unread. That is why an HTML page fails here with FormatError but is harmless with a 200.
    QTest::newRow("register, JSON string")
        << "register" << 409 << json << QByteArray("\"name taken\"") << "RequestFailure"
        << "Exception: name taken";
    QTest::newRow("register, 201") << "register" << 201 << json << QByteArray("{}") << "RequestFailure"
                                   << "Exception: {}";
    QTest::newRow("register, HTML error page")
        << "register" << 502 << QByteArray("text/html") << QByteArray("<h1>bad gateway</h1>") << "FormatError"
        << "";
    QTest::newRow("register, 400 empty body") << "register" << 400 << json << QByteArray() << "FormatError"
                                              << "";
}

void SignInTest::turnsRefusalsIntoErrorsAndStoresNothing()
{
    QFETCH(QString, call);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    RepositoryRig rig;
    // Values seeded with setValue do not show up in changes, which is checked to be empty below.
    // Whatever is listed there comes from the repository.
    rig.store->setValue(SessionKey::Username, "old user");
    rig.store->setValue(SessionKey::Url, "http://old.example");
    rig.server.onAny(ScriptedAnswer::text(status, contentType, body));

    const Outcome outcome = outcomeOf(signInBy(rig.repository, call, "ann", "pw", rig.server.baseUrl()));

    QCOMPARE(outcome.kind, kind);
    if (!text.isEmpty())
        QCOMPARE(outcome.text, text);
    // The password must not leak into an error message. This works because no scripted body
    // contains "pw"; a new row has to keep it that way.
    QVERIFY(!outcome.text.contains("pw"));
    QCOMPARE(rig.server.requests().size(), 1);
    QVERIFY(rig.store->changes.isEmpty());
    QCOMPARE(rig.store->value(SessionKey::Token), std::nullopt);
    // The earlier user is still there, so a failed attempt does not disturb the session that was
    // stored before it.
    QCOMPARE(rig.store->value(SessionKey::Username), std::optional<QString>("old user"));
}

// Starts with an old token and user to show that they are replaced, not kept beside the new ones.
// The list of changes fixes the order of the writes: token first, then username, then address.
void SignInTest::loginStoresTokenUsernameAndUrlInThatOrder()
{
    RepositoryRig rig;
    rig.store->setValue(SessionKey::Token, "old token");
    rig.store->setValue(SessionKey::Username, "old user");
    // The base used below ends in a slash, so the request arrives with two.
    rig.server.on("POST", "//api/auth/login", ScriptedAnswer::json(200, tokenAnswer));
    const QString base = rig.server.baseUrl() + "/";

    const QString token = runToEnd(rig.repository.login("ann", "pw", base));

    QCOMPARE(token, QString("tok-new"));
    QCOMPARE(rig.store->changes, QStringList({"write token", "write username", "write url"}));
    QCOMPARE(rig.store->value(SessionKey::Token), std::optional<QString>("tok-new"));
    QCOMPARE(rig.store->value(SessionKey::Username), std::optional<QString>("ann"));
    QCOMPARE(rig.store->value(SessionKey::Url), std::optional<QString>(base)); // the slash stays
    QCOMPARE(runToEnd(rig.repository.hasToken()), true);
}

// Registering does not sign anybody in: no token is written, and one already stored is left alone.
// Running it with and without an earlier token shows both, since hasToken must answer the same
// before and after.
void SignInTest::registerStoresUsernameAndUrlButNoToken()
{
    for (const bool signedInBefore : {false, true}) {
        RepositoryRig rig;
        if (signedInBefore)
            rig.store->setValue(SessionKey::Token, "kept token");
        // The body of an accepted registration is not read, so it need not be JSON.
        rig.server.on("POST", "/api/auth/signup", ScriptedAnswer::text(200, "text/html", "<p>welcome</p>"));

        QCOMPARE(runToEnd(rig.repository.register_("bob", "pw", rig.server.baseUrl())), true);

        QCOMPARE(rig.store->changes, QStringList({"write username", "write url"}));
        QCOMPARE(rig.store->value(SessionKey::Username), std::optional<QString>("bob"));
        QCOMPARE(rig.store->value(SessionKey::Url), std::optional<QString>(rig.server.baseUrl()));
        QCOMPARE(runToEnd(rig.repository.hasToken()), signedInBefore);
    }
}

// With a store that fails, the request still goes out and is accepted, and only then does the call
// end in StoreError with the store's own message. A caller must not take this error to mean that
// the server refused.
void SignInTest::storeFailureComesAfterTheServerAccepted()
{
    for (const QString call : {"login", "register"}) {
        RepositoryRig rig;
        rig.server.onAny(ScriptedAnswer::json(200, tokenAnswer));
        rig.store->setFailure(QStringLiteral("The secure credential store is not available: no keyring"));

        const Outcome outcome = outcomeOf(signInBy(rig.repository, call, "ann", "pw", rig.server.baseUrl()));

        QCOMPARE(outcome.kind, QString("StoreError"));
        QCOMPARE(outcome.text, QString("The secure credential store is not available: no keyring"));
        QCOMPARE(rig.server.requests().size(), 1);
    }
}

void SignInTest::unreachableServerIsATransportError()
{
    // Listening briefly makes the system pick a free port, and closing it again leaves an address
    // where nothing answers. The port must be read before close(), because a closed server reports
    // 0.
    QTcpServer placeholder;
    QVERIFY(placeholder.listen(QHostAddress::LocalHost));
    const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(placeholder.serverPort());
    placeholder.close();
    RepositoryRig rig;

    const Outcome outcome = outcomeOf(rig.repository.login("ann", "pw", closed));

    QCOMPARE(outcome.kind, QString("TransportError"));
    QVERIFY(rig.store->changes.isEmpty());
}

// Two sign-ins overlap and the one started first finishes last. Its three values must then replace
// all those of the other, so token, username and address belong to one sign-in and are never a
// mix.
void SignInTest::theLastSignInToSucceedDecidesTheStoredValues()
{
    RepositoryRig rig;
    rig.server.on("POST", "/first/api/auth/login",
                  ScriptedAnswer::held(ScriptedAnswer::json(200, R"({"token":"first"})")));
    rig.server.on("POST", "/second/api/auth/login", ScriptedAnswer::json(200, R"({"token":"second"})"));

    auto first = rig.repository.login("ann", "pw", rig.server.baseUrl() + "/first");
    // Waits until the first request has reached the server before the second starts. Without this
    // the order of the two would be left to chance.
    QTRY_COMPARE(rig.server.heldCount(), 1);
    QCOMPARE(runToEnd(rig.repository.login("bob", "pw", rig.server.baseUrl() + "/second")), QString("second"));
    QCOMPARE(rig.store->value(SessionKey::Username), std::optional<QString>("bob"));

    // Releasing the held answer lets the first login go on and write its values, after those of
    // bob were already checked.
    rig.server.releaseHeld();
    QCOMPARE(runToEnd(std::move(first)), QString("first"));

    QCOMPARE(rig.store->value(SessionKey::Token), std::optional<QString>("first"));
    QCOMPARE(rig.store->value(SessionKey::Username), std::optional<QString>("ann"));
    QCOMPARE(rig.store->value(SessionKey::Url), std::optional<QString>(rig.server.baseUrl() + "/first"));
}

// The network code needs an event loop but no window, so the guiless main is enough. The moc file
// is included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SignInTest)
#include "SignInTest.moc"
