/*
 * Checks the repository calls that need a stored address and token, by running them against a
 * scripted server and comparing request, answer and errors. One table, allCalls, describes each
 * call with its expected request, a success answer and the resulting text; the data functions loop
 * over it, so a call added there is picked up by the general tests. The summary functions turn
 * records into short texts, which lets calls with different result types share one form. Test rows
 * carry only the call's name, and callNamed finds the entry again. Separate tests cover raw bytes,
 * ids in paths and changes of the session between calls.
 */
#include "Outcome.h"
#include "RawHttpPeer.h"
#include "RepositoryRig.h"

#include <QTest>

#include <functional>

using namespace lorvan;
using namespace lorvan::test;

namespace {

// One repository call, run to its end, with its result written as a short text. Records
// are built in statements of their own: g++ 12 destroys a braced temporary twice when it
// sits inside a co_await expression.
using Call = std::function<QCoro::Task<QString>(ApiRepository *)>;

QString summary(const Tag &tag)
{
    return tag.id + ' ' + tag.name;
}

QString summary(const Entry &entry)
{
    QStringList tags;
    for (const Tag &tag : entry.tags)
        tags.append(tag.id);
    return entry.id + ' ' + entry.name + ' ' + entry.url + ' ' + entry.notes.value_or("-") + " [" + tags.join(',')
        + ']';
}

// Joins the texts of the records with "; ", and an empty list gives an empty text. The overloads
// for single records must stay above this template, because the call inside finds them by ordinary
// lookup from here.
template<typename Record> QString summary(const QList<Record> &records)
{
    QStringList parts;
    for (const Record &record : records)
        parts.append(summary(record));
    return parts.join("; ");
}

// These constants are built from top to bottom, so the tag must stay above the entry that contains
// it.
const Tag work{"t1", "work"};
const Tag home{"t2", "home"};
// The name "Docs 2" differs on purpose from "Docs" in the JSON answer. A saveEntry that handed
// back its argument instead of reading the answer would be caught by that.
const Entry docs{"e1", "Docs 2", "https://docs.example", std::nullopt, {work}};

// The null notes must be read as missing, and "created" is a member that the records here do not
// have, so readers must pass over unknown members.
const QByteArray docsJson
    = R"({"id":"e1","name":"Docs","url":"https://docs.example","notes":null,"tags":[{"id":"t1","name":"work"}],"created":"2024-01-01"})";
const QByteArray blogJson = R"({"id":"e2","name":"Blog","url":"https://blog.example","notes":"read later","tags":[]})";
const QString docsSummary = "e1 Docs https://docs.example - [t1]";

// One repository call with everything the tests expect of it. The name is both the row label and
// the key for callNamed, so it must be unique in the table.
struct CallCase {
    const char *name;
    Call call;
    QByteArray method;
    QByteArray target;
    // No value means that the request carries no body at all, which also changes the headers
    // expected: no Content-Length, and a content type without a charset.
    std::optional<QByteArray> requestBody;
    QByteArray answer;
    QString result;
};

// Builds the table anew each time it is called. The lambdas capture nothing and take the
// repository as a pointer, so an entry can be copied and run against whichever rig a test has
// made.
QList<CallCase> allCalls()
{
    return {
        {"getEntries",
         [](ApiRepository *r) -> QCoro::Task<QString> {
             const auto result = co_await r->getEntries();
             co_return summary(result);
         },
         "GET", "/api/entries", std::nullopt, "[" + docsJson + "," + blogJson + "]",
         docsSummary + "; e2 Blog https://blog.example read later []"},
        {"createNewEntry",
         [](ApiRepository *r) -> QCoro::Task<QString> {
             // The tags of a new entry go out as bare ids under "tag_ids", unlike in saveEntry,
             // which sends whole tag objects. Empty notes are sent as an empty text and not as
             // null.
             const NewEntry entry{"Docs", "https://docs.example", "", {work, home}};
             const Entry created = co_await r->createNewEntry(entry);
             co_return summary(created);
         },
         "POST", "/api/entries",
         QByteArray(R"({"name":"Docs","url":"https://docs.example","notes":"","tag_ids":["t1","t2"]})"), docsJson,
         docsSummary},
        {"saveEntry",
         [](ApiRepository *r) -> QCoro::Task<QString> {
             // The id goes into both the path and the body, and missing notes are sent as null
             // instead of being left out.
             const auto result = co_await r->saveEntry(docs);
             co_return summary(result);
         },
         "PUT", "/api/entries/e1",
         QByteArray(
             R"({"id":"e1","name":"Docs 2","url":"https://docs.example","notes":null,"tags":[{"id":"t1","name":"work"}]})"),
         docsJson, docsSummary},
        {"deleteEntry",
         [](ApiRepository *r) -> QCoro::Task<QString> {
             // The scripted answer is not JSON and the call still gives true, so a delete goes by
             // the status alone. QVariant turns the bool into "true" or "false".
             const bool done = co_await r->deleteEntry(docs);
             co_return QVariant(done).toString();
         },
         "DELETE", "/api/entries/e1", std::nullopt, "whatever the server says", "true"},
        {"getTags",
         [](ApiRepository *r) -> QCoro::Task<QString> {
             // The second tag carries an extra "count", which must be ignored just as in entries.
             const auto result = co_await r->getTags();
             co_return summary(result);
         },
         "GET", "/api/tags", std::nullopt, R"([{"id":"t1","name":"work"},{"id":"t2","name":"home","count":3}])",
         "t1 work; t2 home"},
        {"createNewTag",
         [](ApiRepository *r) -> QCoro::Task<QString> {
             const NewTag tag{"work"};
             const auto result = co_await r->createNewTag(tag);
             co_return summary(result);
         },
         "POST", "/api/tags", QByteArray(R"({"name":"work"})"), R"({"id":"t1","name":"work"})", "t1 work"},
        {"saveTag",
         [](ApiRepository *r) -> QCoro::Task<QString> {
             // The server answers with "job!" while "job" was sent, so the expected text proves
             // that the result comes from the answer.
             const Tag tag{"t1", "job"};
             const auto result = co_await r->saveTag(tag);
             co_return summary(result);
         },
         "PUT", "/api/tags/t1", QByteArray(R"({"id":"t1","name":"job"})"), R"({"id":"t1","name":"job!"})", "t1 job!"},
        {"deleteTag",
         [](ApiRepository *r) -> QCoro::Task<QString> {
             const bool done = co_await r->deleteTag(work);
             co_return QVariant(done).toString();
         },
         "DELETE", "/api/tags/t1", std::nullopt, "", "true"},
        {"delteAllUserData",
         [](ApiRepository *r) -> QCoro::Task<QString> {
             // Unlike the other deletes, this one takes no record: the path is fixed and the
             // server can tell the user only by the token.
             const bool done = co_await r->delteAllUserData();
             co_return QVariant(done).toString();
         },
         "DELETE", "/api/users/me/delete_all_data", std::nullopt, "{}", "true"},
    };
}

// Returns a copy, because the list searched here is gone once the function ends. An unknown name
// is a mistake in the test itself, so qFatal ends the whole run, and no return is needed after it.
CallCase callNamed(const QString &name)
{
    for (const CallCase &candidate : allCalls()) {
        if (name == QLatin1String(candidate.name))
            return candidate;
    }
    qFatal("no call named %s", qPrintable(name));
}

// The table entry is a temporary that lives until the end of the full statement. Running the task
// inside that same statement keeps the callable alive for as long as the coroutine needs it.
Outcome outcomeOfCall(RepositoryRig &rig, const QString &name)
{
    return outcomeOf(callNamed(name).call(&rig.repository));
}

} // namespace

// Slots ending in _data supply the rows for the slot of the same name without the ending; Qt Test
// matches them by name.
class SignedInCallsTest : public QObject {
    Q_OBJECT

private slots:
    void sendsItsRequestAndReadsTheAnswer_data();
    void sendsItsRequestAndReadsTheAnswer();
    void putsExactlyTheseBytesOnTheWire();
    void sendsAnEmptyTokenAsBearerAndNothing();
    void followsAStoredUrlWithTrailingSlash();
    void failsWithoutUrlOrTokenAndSendsNothing_data();
    void failsWithoutUrlOrTokenAndSendsNothing();
    void turnsRefusalsIntoFailures_data();
    void turnsRefusalsIntoFailures();
    void writesEveryIdAsOnePathSegment_data();
    void writesEveryIdAsOnePathSegment();
    void readsTheSessionAfreshAtEveryCall();
};

void SignedInCallsTest::sendsItsRequestAndReadsTheAnswer_data()
{
    QTest::addColumn<QString>("call");
    for (const CallCase &call : allCalls())
        QTest::newRow(call.name) << QString::fromLatin1(call.name);
}

// Runs the call once against a server that knows only its own method and target, then checks the
// result, the recorded request and the store.
void SignedInCallsTest::sendsItsRequestAndReadsTheAnswer()
{
    QFETCH(QString, call);
    const CallCase expected = callNamed(call);
    RepositoryRig rig;
    rig.signIn("tok-1");
    rig.server.on(expected.method, expected.target, ScriptedAnswer::json(200, expected.answer));

    const QString result = runToEnd(expected.call(&rig.repository));

    QCOMPARE(result, expected.result);
    QCOMPARE(rig.server.requests().size(), 1);
    const RecordedRequest request = rig.server.requests().first();
    QCOMPARE(request.method, expected.method);
    QCOMPARE(request.target, expected.target);
    QCOMPARE(request.header("authorization"), QByteArray("Bearer tok-1"));
    if (expected.requestBody) {
        // The whole list of names is compared, so an extra header fails as surely as a missing
        // one. The names are listed by alphabet here; the order on the wire is checked in the raw
        // byte test.
        QCOMPARE(request.headerNames(), QList<QByteArray>({"authorization", "content-length", "content-type", "host"}));
        QCOMPARE(request.header("content-type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(request.body, *expected.requestBody);
    } else {
        // Without a body the content type is still sent, but without a charset, and there is no
        // Content-Length.
        QCOMPARE(request.headerNames(), QList<QByteArray>({"authorization", "content-type", "host"}));
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QCOMPARE(request.body, QByteArray());
    }
    // Signed-in calls read the session but must not write to it.
    QVERIFY(rig.store->changes.isEmpty());
}

// Fixes the order and letter case of the headers, which the test above leaves open: Host, content
// type, authorization, then Content-Length.
void SignedInCallsTest::putsExactlyTheseBytesOnTheWire()
{
    // The stated length of 26 counts bytes, with é taking two, and must be adjusted together with
    // the JSON.
    RawHttpPeer peer("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                     "26\r\n\r\n{\"id\":\"t1\",\"name\":\"caf\xc3\xa9\"}");
    // The peer has to exist before the store, since its port is part of the address stored here.
    auto store = std::make_shared<MemorySessionStore>(
        QHash<SessionKey, QString>{{SessionKey::Token, "tok-1"}, {SessionKey::Url, peer.baseUrl()}});
    ApiRepository repository(store, std::make_shared<HttpClient>());

    const Tag saved = runToEnd(repository.saveTag(Tag{"t1", QString::fromUtf8("café \"bar\"")}));

    QCOMPARE(saved.name, QString::fromUtf8("café"));
    // The quotes inside the name are escaped, while é goes out as its two UTF-8 bytes.
    const QByteArray body = "{\"id\":\"t1\",\"name\":\"caf\xc3\xa9 \\\"bar\\\"\"}";
    const QByteArray port = QByteArray::number(peer.baseUrl().section(':', -1).toInt());
    QCOMPARE(peer.requests().size(), 1);
    QCOMPARE(peer.requests().first(),
             "PUT /api/tags/t1 HTTP/1.1\r\n"
             "Host: 127.0.0.1:"
                 + port
                 + "\r\n"
                   "content-type: application/json; charset=utf-8\r\n"
                   "authorization: Bearer tok-1\r\n"
                   "Content-Length: "
                 + QByteArray::number(body.size())
                 + "\r\n"
                   "\r\n"
                 + body);
}

// A stored but empty token is not the same as no token: the call goes ahead instead of failing as
// signed out. The raw peer is needed because HTTP parsers may drop the blank after "Bearer", and
// that blank is what is checked.
void SignedInCallsTest::sendsAnEmptyTokenAsBearerAndNothing()
{
    RawHttpPeer peer("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n[]");
    auto store = std::make_shared<MemorySessionStore>(
        QHash<SessionKey, QString>{{SessionKey::Token, ""}, {SessionKey::Url, peer.baseUrl()}});
    ApiRepository repository(store, std::make_shared<HttpClient>());

    QVERIFY(runToEnd(repository.getEntries()).isEmpty());

    QCOMPARE(peer.requests().size(), 1);
    QVERIFY2(peer.requests().first().contains("\r\nauthorization: Bearer \r\n"), peer.requests().first().constData());
}

void SignedInCallsTest::followsAStoredUrlWithTrailingSlash()
{
    RepositoryRig rig;
    rig.signIn();
    // Must come after signIn, so that this address is the one in force for the call.
    rig.store->setValue(SessionKey::Url, rig.server.baseUrl() + "/");
    rig.server.on("GET", "//api/tags", ScriptedAnswer::json(200, "[]"));

    QVERIFY(runToEnd(rig.repository.getTags()).isEmpty());
    // The path is put behind the stored address as it stands, which leaves two slashes. Sign-in
    // stores the address unchanged, so both sides treat it alike.
    QCOMPARE(rig.server.requests().first().target, QByteArray("//api/tags"));
}

// Three rows for each call, covering a missing token, a missing address and both. With nine calls
// in the table that makes 27 rows.
void SignedInCallsTest::failsWithoutUrlOrTokenAndSendsNothing_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("hasToken");
    QTest::addColumn<bool>("hasUrl");
    for (const CallCase &call : allCalls()) {
        QTest::addRow("%s, signed out", call.name) << QString::fromLatin1(call.name) << false << true;
        QTest::addRow("%s, no url", call.name) << QString::fromLatin1(call.name) << true << false;
        QTest::addRow("%s, nothing stored", call.name) << QString::fromLatin1(call.name) << false << false;
    }
}

void SignedInCallsTest::failsWithoutUrlOrTokenAndSendsNothing()
{
    QFETCH(QString, call);
    QFETCH(bool, hasToken);
    QFETCH(bool, hasUrl);
    RepositoryRig rig;
    // Any request would be answered and recorded, so the empty request list below shows that the
    // check comes before sending.
    rig.server.onAny(ScriptedAnswer::json(200, "[]"));
    if (hasToken)
        rig.store->setValue(SessionKey::Token, "tok-1");
    if (hasUrl)
        rig.store->setValue(SessionKey::Url, rig.server.baseUrl());

    const Outcome outcome = outcomeOfCall(rig, call);

    QCOMPARE(outcome.kind, QString("RequestFailure"));
    // The message is the same whichever value is missing, so it does not tell the caller which one
    // to restore.
    QCOMPARE(outcome.text, QString("Exception: url or token undefined"));
    QVERIFY(rig.server.requests().isEmpty());
}

// The first part gives each call the same set of refusals, and the rows after the loop look at
// single calls in detail. Here an error body is put into the message as plain text, while sign-in
// decodes it as JSON first.
void SignedInCallsTest::turnsRefusalsIntoFailures_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");

    const QByteArray html = "<html><body><h1>Internal Server Error</h1></body></html>";
    for (const CallCase &call : allCalls()) {
        const QString name = QString::fromLatin1(call.name);
        QTest::addRow("%s, 500 HTML page", call.name)
            << name << ScriptedAnswer::text(500, "text/html", html) << "RequestFailure"
            << "Exception: " + QString::fromLatin1(html);
        // The body of a refusal is shown as it came, not decoded as JSON.
        QTest::addRow("%s, 400 JSON", call.name)
            << name << ScriptedAnswer::json(400, R"({"error":"bad"})") << "RequestFailure"
            << R"(Exception: {"error":"bad"})";
        // An empty body leaves the message as "Exception: " with the blank at its end. A 204 is a
        // refusal here, even for deletes.
        QTest::addRow("%s, 204 empty", call.name) << name << ScriptedAnswer::json(204, "") << "RequestFailure"
                                                  << "Exception: ";
        // Only 200 is accepted. A 201 is refused although its body would have been read without
        // trouble, and the body ends up in the message.
        QTest::addRow("%s, 201 with the success body", call.name)
            << name << ScriptedAnswer::json(201, call.answer) << "RequestFailure"
            << "Exception: " + QString::fromUtf8(call.answer);
        // getTags is the one call that turns a 401 into SessionExpiredException with a fixed
        // message. For the others a 401 is a refusal like any other and shows its body.
        if (name == "getTags")
            QTest::addRow("%s, 401", call.name)
                << name << ScriptedAnswer::json(401, "expired") << "SessionExpiredException"
                << "Exception: your session has expired, please sign in again";
        else
            QTest::addRow("%s, 401", call.name) << name << ScriptedAnswer::json(401, "expired") << "RequestFailure"
                                                << "Exception: expired";
    }
    // getTags does not read the body of a 401: bytes that no text could hold do not matter.
    QTest::newRow("getTags, 401 unreadable body")
        << "getTags" << ScriptedAnswer::text(401, "text/plain; charset=us-ascii", "\xff\xfe")
        << "SessionExpiredException"
        << "";
    // Other refusals do need the body for their message. The bytes FF FE are not ASCII, the
    // declared charset, so decoding fails and FormatError takes the place of RequestFailure.
    QTest::newRow("getEntries, 500 unreadable body")
        << "getEntries" << ScriptedAnswer::text(500, "text/plain; charset=us-ascii", "\xff\xfe") << "FormatError"
        << "";
    // The first entry is well formed and the second has a number as its id. One bad entry fails
    // the whole list; it is not skipped.
    QTest::newRow("getEntries, one malformed entry")
        << "getEntries" << ScriptedAnswer::json(200, "[" + docsJson + R"(,{"id":5,"name":"x","url":"y","tags":[]}])")
        << "TypeError"
        << "";
    QTest::newRow("getEntries, object instead of list")
        << "getEntries" << ScriptedAnswer::json(200, docsJson) << "TypeError"
        << "";
    QTest::newRow("getEntries, list of numbers") << "getEntries" << ScriptedAnswer::json(200, "[1]") << "TypeError"
                                                 << "";
    // With a 200, a body that is not JSON at all gives FormatError, and JSON of the wrong shape
    // gives TypeError. The rows around this one tell the two apart.
    QTest::newRow("getEntries, empty body") << "getEntries" << ScriptedAnswer::json(200, "") << "FormatError"
                                            << "";
    QTest::newRow("getTags, tag without name")
        << "getTags" << ScriptedAnswer::json(200, R"([{"id":"t1"}])") << "TypeError"
        << "";
    QTest::newRow("createNewEntry, list instead of object")
        << "createNewEntry" << ScriptedAnswer::json(200, "[]") << "TypeError"
        << "";
    QTest::newRow("createNewTag, number id")
        << "createNewTag" << ScriptedAnswer::json(200, R"({"id":1,"name":"x"})") << "TypeError"
        << "";
    QTest::newRow("saveTag, no JSON") << "saveTag" << ScriptedAnswer::json(200, "saved!") << "FormatError"
                                      << "";
    // The byte FF cannot occur in UTF-8, so decoding stops before the shape of the object matters.
    QTest::newRow("saveEntry, invalid UTF-8")
        << "saveEntry" << ScriptedAnswer::json(200, "{\"id\":\"\xff\"}") << "FormatError"
        << "";
}

void SignedInCallsTest::turnsRefusalsIntoFailures()
{
    QFETCH(QString, call);
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    RepositoryRig rig;
    rig.signIn();
    rig.server.onAny(answer);

    const Outcome outcome = outcomeOfCall(rig, call);

    QCOMPARE(outcome.kind, kind);
    // An empty text normally means that the message is not compared. RequestFailure is the
    // exception, so a row of that kind has to state its full message.
    if (!text.isEmpty() || kind == "RequestFailure")
        QCOMPARE(outcome.text, text);
    QCOMPARE(rig.server.requests().size(), 1);
    QVERIFY(rig.store->changes.isEmpty()); // not even a 401 signs anybody out here
}

// Ids come from the server or the caller and may hold anything, so each must end up as exactly one
// path segment. A slash becomes %2F, and a percent sign is encoded again, turning "%2E%2E" into
// "%252E%252E", so that the server decodes back to the same id.
void SignedInCallsTest::writesEveryIdAsOnePathSegment_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QByteArray>("segment");
    QTest::newRow("ordinary") << "e1-x_y.z~9" << QByteArray("e1-x_y.z~9");
    // Dots need no encoding by themselves, but a segment of just one or two dots means "here" or
    // "one up" in a URL and may be resolved away. Those two are written as %2E; three dots have no
    // such meaning and stay.
    QTest::newRow("dot") << "." << QByteArray("%2E");
    QTest::newRow("dot dot") << ".." << QByteArray("%2E%2E");
    QTest::newRow("climbing to another call")
        << "../users/me/delete_all_data" << QByteArray("..%2Fusers%2Fme%2Fdelete_all_data");
    QTest::newRow("three dots") << "..." << QByteArray("...");
    QTest::newRow("query and fragment") << "a b?c#d" << QByteArray("a%20b%3Fc%23d");
    QTest::newRow("already percent-encoded") << "%2E%2E" << QByteArray("%252E%252E");
    QTest::newRow("non-ASCII and slash") << QString::fromUtf8("é/") << QByteArray("%C3%A9%2F");
    QTest::newRow("empty") << "" << QByteArray("");
}

void SignedInCallsTest::writesEveryIdAsOnePathSegment()
{
    QFETCH(QString, id);
    QFETCH(QByteArray, segment);
    // The four calls that put an id into their path, each with its method and the path up to the
    // id. The lambdas capture the id, and a coroutine reads captures from the lambda object, so
    // this list must live until every call has finished.
    const QList<std::pair<QByteArray, Call>> calls{
        {"PUT /api/entries/",
         [id](ApiRepository *r) -> QCoro::Task<QString> {
             const Entry entry{id, "n", "u", std::nullopt, {}};
             const Entry saved = co_await r->saveEntry(entry);
             co_return summary(saved);
         }},
        {"DELETE /api/entries/",
         [id](ApiRepository *r) -> QCoro::Task<QString> {
             const Entry entry{id, "n", "u", std::nullopt, {}};
             const bool deleted = co_await r->deleteEntry(entry);
             co_return QVariant(deleted).toString();
         }},
        {"PUT /api/tags/",
         [id](ApiRepository *r) -> QCoro::Task<QString> {
             const Tag tag{id, "n"};
             const Tag saved = co_await r->saveTag(tag);
             co_return summary(saved);
         }},
        {"DELETE /api/tags/",
         [id](ApiRepository *r) -> QCoro::Task<QString> {
             const Tag tag{id, "n"};
             const bool deleted = co_await r->deleteTag(tag);
             co_return QVariant(deleted).toString();
         }},
    };
    for (const auto &[request, call] : calls) {
        RepositoryRig rig;
        rig.signIn();
        // Splits "PUT /api/entries/" at the blank into method and path, then appends the encoded
        // id to the path.
        const QByteArray method = request.split(' ').at(0);
        const QByteArray target = request.split(' ').at(1) + segment;
        // The save calls read the answer as a record, so it must fit the kind of record; a tag
        // answer would lack the url an entry needs. The deletes do not read it.
        const QByteArray answer = target.startsWith("/api/entries/") ? R"({"id":"x","name":"n","url":"u","tags":[]})"
                                                                     : R"({"id":"x","name":"n"})";
        // Only the one expected target answers; anything else would get a 404.
        rig.server.on(method, target, ScriptedAnswer::json(200, answer));

        const Outcome outcome = outcomeOf(call(&rig.repository));

        QVERIFY2(outcome.kind == "success", qPrintable(request + segment + ": " + outcome.kind + " " + outcome.text));
        QCOMPARE(rig.server.requests().size(), 1);
        QCOMPARE(rig.server.requests().first().target, target);
    }
}

// Shows that address and token are read from the store when a call starts and are not kept in the
// repository. Two servers make it visible which address a call used.
void SignedInCallsTest::readsTheSessionAfreshAtEveryCall()
{
    RepositoryRig rig;
    TestHttpServer otherServer;
    rig.signIn("tok-1");
    rig.server.on("GET", "/api/entries", ScriptedAnswer::held(ScriptedAnswer::json(200, "[]")));
    otherServer.on("GET", "/api/tags", ScriptedAnswer::json(200, "[]"));

    // A call under way keeps what it read; the next one reads again.
    auto pending = rig.repository.getEntries();
    // The first request must have arrived before the store is changed, or it could still pick up
    // the new values.
    QTRY_COMPARE(rig.server.heldCount(), 1);
    rig.store->setValue(SessionKey::Url, otherServer.baseUrl());
    rig.store->setValue(SessionKey::Token, "tok-2");
    QVERIFY(runToEnd(rig.repository.getTags()).isEmpty());
    QCOMPARE(otherServer.requests().first().header("authorization"), QByteArray("Bearer tok-2"));

    // After logging out, the next call fails before sending anything, so the second server still
    // counts a single request.
    runToEnd(rig.repository.logout());
    QCOMPARE(outcomeOf(rig.repository.getTags()).text, QString("Exception: url or token undefined"));
    QCOMPARE(otherServer.requests().size(), 1);

    rig.server.releaseHeld();
    // The held call ends normally, although the session it started with has since been replaced
    // and then logged out.
    QVERIFY(runToEnd(std::move(pending)).isEmpty());
    QCOMPARE(rig.server.requests().first().header("authorization"), QByteArray("Bearer tok-1"));
}

// The moc output is included here because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(SignedInCallsTest)
#include "SignedInCallsTest.moc"
