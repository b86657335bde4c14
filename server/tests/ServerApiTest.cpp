/*
 * Drives a real server process over HTTP and checks statuses, JSON replies and, in places, its
 * files, log and exit code. Tests share one server started in initTestCase, unless they need
 * special options, a restart or files of their own, in which case they start a separate
 * ServerProcess. Data on the shared server stays for the whole run, so each test there works with
 * user names no other test signs up. Requests go through ApiClient, and the helpers below turn
 * replies into name lists or check the common error form.
 */
#include "ApiClient.h"
#include "ServerProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Builds the body for creating an entry, where tags are given as ids in "tag_ids"; saving with PUT
// takes full objects in "tags" instead. The default notes value is a JSON string, so a test that
// wants JSON null has to pass QJsonValue::Null.
QJsonObject newEntry(const QString &name, const QJsonArray &tagIds, const QJsonValue &notes = QString())
{
    return {{"name", name}, {"url", "https://example.com/" + name}, {"notes", notes}, {"tag_ids", tagIds}};
}

// Keeps order and duplicates, and a record without a text name still adds an empty string. One
// comparison with an expected list therefore checks number, order and names together.
QStringList namesOf(const QJsonArray &records)
{
    QStringList names;
    for (const QJsonValue &record : records)
        names << record.toObject().value("name").toString();
    return names;
}

// A missing "tags" member gives the same empty list as an entry without tags.
QStringList tagNamesOf(const QJsonObject &entry)
{
    return namesOf(entry.value("tags").toArray());
}

// An error refusal: the status and a JSON object with a text "error" member.
bool isJsonError(const ApiReply &reply, int status)
{
    // Only the start of the content type is compared, since a charset may follow it. A body that
    // is not a JSON object reads as an empty object, so the "error" check fails without a special
    // case. A transport failure has status 0 and so matches no expected HTTP status.
    return reply.status == status && reply.contentType.startsWith("application/json")
        && reply.object().value("error").isString() && !reply.object().value("error").toString().isEmpty();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase first and
// cleanupTestCase last. A slot ending in _data fills the table for the slot of the same name,
// which then runs once per row.
class ServerApiTest : public QObject {
    Q_OBJECT

private:
    // A signed-in client for a fresh user of the shared server.
    std::unique_ptr<ApiClient> signedInClient(const QString &username, const QString &password = "secret")
    {
        // Returns null when either step fails, because QVERIFY cannot be used in a function that
        // returns a value. Callers check the pointer before using it. A name that is already taken
        // is refused with 409 and also ends in null, so names must stay unique on the shared
        // server.
        auto client = std::make_unique<ApiClient>(m_server->port());
        if (client->signUp(username, password).status != 200 || !client->logIn(username, password))
            return nullptr;
        return client;
    }

    // Yields an empty string when the server refuses, without failing the test here. Ids travel as
    // JSON strings; a number would read as empty too.
    QString createTag(const ApiClient &client, const QString &name)
    {
        return client.send("POST", "/api/tags", compact({{"name", name}})).object().value("id").toString();
    }

    std::unique_ptr<ServerProcess> m_server;
    // This user must never own an entry: the bad-input test compares its entry list with an empty
    // one after each row.
    std::unique_ptr<ApiClient> m_refusedUser; // sends the malformed requests

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<ServerProcess>();
        // A failure in initTestCase keeps Qt Test from running the test functions, so they can
        // rely on m_server being up.
        QVERIFY2(m_server->start(), qPrintable(m_server->error()));
        // The result is not checked here; badInputIsRefusedWithAJsonError, the one test that uses
        // it, does so itself.
        m_refusedUser = signedInClient("bart");
    }

    void cleanupTestCase() { m_server.reset(); }

    void signUpThenLogInAndRefuseTakenNames()
    {
        ApiClient client(m_server->port());
        // The umlaut and the quotes make the password depend on correct UTF-8 and JSON escaping in
        // both sign-up and log-in.
        QCOMPARE(client.signUp("ann", "pässword \"1\"").status, 200);
        // The second sign-up brings a different password. The log-in below then shows that the
        // refusal left the first password in force.
        QVERIFY(isJsonError(client.signUp("ann", "other"), 409));

        QVERIFY(client.logIn("ann", "pässword \"1\""));
        const QByteArray first = client.token();
        // A token is 64 lowercase hex digits, which is the text form of 32 bytes.
        QVERIFY2(QRegularExpression("^[0-9a-f]{64}$").match(QString::fromLatin1(first)).hasMatch(), first.constData());
        QVERIFY(client.logIn("ann", "pässword \"1\""));
        // Each log-in has to issue a new token, even for the same user and password.
        QVERIFY(client.token() != first);
        QCOMPARE(client.send("GET", "/api/tags").status, 200);

        ApiClient stranger(m_server->port());
        // A beginning of the real password must not be enough.
        QVERIFY(!stranger.logIn("ann", "pässword"));
        // logIn returns false for any status but 200, so this request is sent directly to pin down
        // 401. An unknown user gets 401 as well, not 404.
        QVERIFY(isJsonError(stranger.sendWithHeader("POST", "/api/auth/login", {},
                                                    compact({{"username", "nobody"}, {"cleartext_password", "x"}})),
                            401));
    }

    void signedInCallsNeedAValidToken_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("authorization");
        const QList<QPair<QByteArray, QByteArray>> calls{
            {"GET", "/api/entries"},      {"POST", "/api/entries"},  {"PUT", "/api/entries/1"},
            {"DELETE", "/api/entries/1"}, {"GET", "/api/tags"},      {"POST", "/api/tags"},
            {"PUT", "/api/tags/1"},       {"DELETE", "/api/tags/1"}, {"DELETE", "/api/users/me/delete_all_data"}};
        // Nine calls with two rows each, plus the two single rows below, make 20 rows. The POST
        // and PUT calls are sent without a body, so a 401 also shows that the token is checked
        // before the body, which would otherwise be refused with 400.
        for (const auto &[method, path] : calls) {
            // The null QByteArray makes sendWithHeader omit the header.
            QTest::addRow("%s %s without header", method.constData(), path.constData())
                << method << path << QByteArray();
            // 64 times 'a' has the form of a real token, so it tests the lookup and not just the
            // format.
            QTest::addRow("%s %s unknown token", method.constData(), path.constData())
                << method << path << QByteArray("Bearer " + QByteArray(64, 'a'));
        }
        QTest::newRow("empty bearer") << QByteArray("GET") << QByteArray("/api/tags") << QByteArray("Bearer ");
        QTest::newRow("other scheme") << QByteArray("GET") << QByteArray("/api/tags") << QByteArray("Basic YTpi");
    }

    void signedInCallsNeedAValidToken()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, authorization);
        ApiClient client(m_server->port());
        // sendWithHeader sends the row's value exactly as given, whereas send would put "Bearer "
        // in front of a stored token.
        QVERIFY(isJsonError(client.sendWithHeader(method, path, authorization), 401));
    }

    void expiredTokensAreRefused()
    {
        // The lifetime is a command-line option, so this needs a server of its own. With 0 the
        // token has expired by the next request, while sign-up and log-in themselves still
        // succeed.
        ServerProcess shortLived({"--token-lifetime", "0"});
        QVERIFY2(shortLived.start(), qPrintable(shortLived.error()));
        ApiClient client(shortLived.port());
        QCOMPARE(client.signUp("eve", "pw").status, 200);
        QVERIFY(client.logIn("eve", "pw"));
        QVERIFY(isJsonError(client.send("GET", "/api/entries"), 401));
    }

    void tagsAreCreatedListedRenamedAndDeleted()
    {
        const auto client = signedInClient("tina");
        QVERIFY(client);
        const ApiReply created = client->send("POST", "/api/tags", compact({{"name", "Käse"}}));
        QCOMPARE(created.status, 200);
        QCOMPARE(created.contentType, QByteArray("application/json; charset=utf-8"));
        const QString kaese = created.object().value("id").toString();
        QVERIFY(!kaese.isEmpty());
        QCOMPARE(created.object().value("name").toString(), "Käse");
        const QString work = createTag(*client, "work");
        const QString music = createTag(*client, "music");

        const ApiReply renamed
            = client->send("PUT", "/api/tags/" + work.toUtf8(), compact({{"id", work}, {"name", "job"}}));
        QCOMPARE(renamed.status, 200);
        // Comparing whole objects also rules out extra members in the reply.
        QCOMPARE(renamed.object(), (QJsonObject{{"id", work}, {"name", "job"}}));
        QCOMPARE(client->send("DELETE", "/api/tags/" + kaese.toUtf8()).status, 200);

        const QJsonArray tags = client->send("GET", "/api/tags").json().array();
        // The deleted tag is gone and the renamed one appears once, under its new name. The id
        // check on the next line makes sure that the names still belong to the right records.
        QCOMPARE(namesOf(tags), (QStringList{"job", "music"}));
        QCOMPARE(tags.at(1).toObject().value("id").toString(), music);

        // Deleting is not idempotent in its status: the second attempt on the same id gets 404, as
        // does renaming a deleted tag.
        QVERIFY(isJsonError(client->send("DELETE", "/api/tags/" + kaese.toUtf8()), 404));
        QVERIFY(isJsonError(client->send("PUT", "/api/tags/" + kaese.toUtf8(), compact({{"name", "x"}})), 404));
        // An id in the path that is not a number counts as a tag that does not exist, so the
        // answer is 404 and not 400.
        QVERIFY(isJsonError(client->send("PUT", "/api/tags/abc", compact({{"name", "x"}})), 404));
    }

    void entriesAreCreatedListedSavedAndDeleted()
    {
        const auto client = signedInClient("erik");
        QVERIFY(client);
        const QString red = createTag(*client, "red");
        const QString blue = createTag(*client, "blue");
        const QString green = createTag(*client, "green");

        const ApiReply created
            = client->send("POST", "/api/entries", compact(newEntry("first", {blue, red, blue}, "")));
        QCOMPARE(created.status, 200);
        const QJsonObject first = created.object();
        const QString firstId = first.value("id").toString();
        QVERIFY(!firstId.isEmpty());
        // An empty text has to come back as text; it is not turned into null.
        QCOMPARE(first.value("notes"), QJsonValue(""));
        QCOMPARE(tagNamesOf(first), (QStringList{"blue", "red"}));

        QJsonObject second = newEntry("second", {}, QJsonValue::Null);
        QCOMPARE(client->send("POST", "/api/entries", compact(second)).object().value("notes"), QJsonValue::Null);
        // Leaving notes out means the same as sending null, unlike the other members of an entry,
        // whose absence is refused.
        second.remove("notes");
        QCOMPARE(client->send("POST", "/api/entries", compact(second)).object().value("notes"), QJsonValue::Null);

        // A saved entry carries full tag objects; only their ids count.
        QJsonObject saved{{"id", firstId},
                          {"name", "first, edited"},
                          {"url", "https://example.org/"},
                          {"notes", "now with notes"},
                          {"tags",
                           QJsonArray{QJsonObject{{"id", green}, {"name", "stale name"}},
                                      QJsonObject{{"id", red}, {"name", "red"}}}}};
        const ApiReply savedReply = client->send("PUT", "/api/entries/" + firstId.toUtf8(), compact(saved));
        QCOMPARE(savedReply.status, 200);
        // Saving replaces the whole tag list: blue was on the entry before and is gone, green is
        // new, and the order is the one sent.
        QCOMPARE(tagNamesOf(savedReply.object()), (QStringList{"green", "red"}));

        const QJsonArray entries = client->send("GET", "/api/entries").json().array();
        // An edited entry keeps its place in front of the later ones. Equal names are allowed, as
        // the two entries called "second" show.
        QCOMPARE(namesOf(entries), (QStringList{"first, edited", "second", "second"}));
        const QJsonObject listed = entries.at(0).toObject();
        QCOMPARE(listed.value("url").toString(), "https://example.org/");
        QCOMPARE(listed.value("notes").toString(), "now with notes");
        // Green comes back under its stored name, not the "stale name" sent with the save, so
        // saving an entry cannot rename a tag.
        QCOMPARE(
            listed.value("tags").toArray(),
            (QJsonArray{QJsonObject{{"id", green}, {"name", "green"}}, QJsonObject{{"id", red}, {"name", "red"}}}));
        // QJsonObject::keys() is sorted, so this checks for exactly these five members whatever
        // their order in the reply.
        QCOMPARE(listed.keys(), (QStringList{"id", "name", "notes", "tags", "url"}));

        QCOMPARE(client->send("DELETE", "/api/entries/" + firstId.toUtf8()).status, 200);
        QCOMPARE(namesOf(client->send("GET", "/api/entries").json().array()), (QStringList{"second", "second"}));
        QVERIFY(isJsonError(client->send("DELETE", "/api/entries/" + firstId.toUtf8()), 404));
        // Saving an entry that was deleted does not create it again.
        QVERIFY(isJsonError(client->send("PUT", "/api/entries/" + firstId.toUtf8(), compact(saved)), 404));
    }

    void deletingATagTakesItOffEveryEntry()
    {
        const auto client = signedInClient("dora");
        QVERIFY(client);
        const QString keep = createTag(*client, "keep");
        const QString drop = createTag(*client, "drop");
        // The replies to these two requests are not looked at; the size check further down catches
        // a failed one.
        client->send("POST", "/api/entries", compact(newEntry("a", {drop, keep})));
        client->send("POST", "/api/entries", compact(newEntry("b", {drop})));

        QCOMPARE(client->send("DELETE", "/api/tags/" + drop.toUtf8()).status, 200);
        const QJsonArray entries = client->send("GET", "/api/entries").json().array();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(tagNamesOf(entries.at(0).toObject()), QStringList{"keep"});
        // Losing its only tag leaves the entry in place with an empty list.
        QCOMPARE(tagNamesOf(entries.at(1).toObject()), QStringList{});
        // The same missing tag gives 404 when its id is in the path, but 400 when it is inside a
        // body, where the request itself is at fault.
        QVERIFY(isJsonError(client->send("POST", "/api/entries", compact(newEntry("c", {drop}))), 400));
    }

    void usersSeeAndChangeOnlyTheirOwnRecords()
    {
        const auto owner = signedInClient("olga");
        const auto other = signedInClient("oscar");
        QVERIFY(owner && other);
        const QString tag = createTag(*owner, "private");
        const QString entry
            = owner->send("POST", "/api/entries", compact(newEntry("mine", {tag}))).object().value("id").toString();

        QCOMPARE(other->send("GET", "/api/entries").json().array(), QJsonArray());
        QCOMPARE(other->send("GET", "/api/tags").json().array(), QJsonArray());
        // The answer is 404, the same as for an id that does not exist, so a user cannot learn
        // that another user's record is there.
        QVERIFY(isJsonError(other->send("PUT", "/api/tags/" + tag.toUtf8(), compact({{"name", "taken"}})), 404));
        QVERIFY(isJsonError(other->send("DELETE", "/api/tags/" + tag.toUtf8()), 404));
        // Apart from its owner this is a valid save, so the 404 below cannot come from checking
        // the body.
        const QJsonObject hijack{
            {"id", entry}, {"name", "taken"}, {"url", "u"}, {"notes", QJsonValue::Null}, {"tags", QJsonArray()}};
        QVERIFY(isJsonError(other->send("PUT", "/api/entries/" + entry.toUtf8(), compact(hijack)), 404));
        QVERIFY(isJsonError(other->send("DELETE", "/api/entries/" + entry.toUtf8()), 404));
        // Nor can another user's tag be put on one's own entry.
        QVERIFY(isJsonError(other->send("POST", "/api/entries", compact(newEntry("x", {tag}))), 400));

        // After all the refused attempts the owner's entry must still have its old name and tag.
        const QJsonArray entries = owner->send("GET", "/api/entries").json().array();
        QCOMPARE(namesOf(entries), QStringList{"mine"});
        QCOMPARE(tagNamesOf(entries.at(0).toObject()), QStringList{"private"});
    }

    // Every row must be refused with 400. Rows for a single member keep the rest of the body
    // valid, so that only the named defect can cause the refusal. The last column tells whether to
    // send the request as m_refusedUser or without a token, as for sign-up and log-in.
    void badInputIsRefusedWithAJsonError_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("signedIn");

        QTest::newRow("invalid JSON") << QByteArray("POST") << QByteArray("/api/entries") << QByteArray(R"({"name":)")
                                      << true;
        QTest::newRow("empty body") << QByteArray("POST") << QByteArray("/api/tags") << QByteArray() << true;
        QTest::newRow("array body") << QByteArray("POST") << QByteArray("/api/tags") << QByteArray("[]") << true;
        // The byte 0xFF cannot occur anywhere in UTF-8, so the body is bad text although its JSON
        // structure is complete.
        QTest::newRow("invalid UTF-8") << QByteArray("POST") << QByteArray("/api/tags")
                                       << QByteArray("{\"name\":\"\xff\"}") << true;
        QTest::newRow("tag name missing") << QByteArray("POST") << QByteArray("/api/tags") << QByteArray("{}") << true;
        QTest::newRow("tag name a number")
            << QByteArray("POST") << QByteArray("/api/tags") << QByteArray(R"({"name":5})") << true;
        QTest::newRow("entry url missing") << QByteArray("POST") << QByteArray("/api/entries")
                                           << QByteArray(R"({"name":"n","notes":"","tag_ids":[]})") << true;
        QTest::newRow("entry name null") << QByteArray("POST") << QByteArray("/api/entries")
                                         << QByteArray(R"({"name":null,"url":"u","notes":"","tag_ids":[]})") << true;
        QTest::newRow("notes a number") << QByteArray("POST") << QByteArray("/api/entries")
                                        << QByteArray(R"({"name":"n","url":"u","notes":1,"tag_ids":[]})") << true;
        QTest::newRow("tag_ids missing") << QByteArray("POST") << QByteArray("/api/entries")
                                         << QByteArray(R"({"name":"n","url":"u","notes":""})") << true;
        QTest::newRow("tag_ids of numbers") << QByteArray("POST") << QByteArray("/api/entries")
                                            << QByteArray(R"({"name":"n","url":"u","notes":"","tag_ids":[1]})") << true;
        // The id is well formed but names no tag of this user, which is found only by looking it
        // up.
        QTest::newRow("unknown tag id") << QByteArray("POST") << QByteArray("/api/entries")
                                        << QByteArray(R"({"name":"n","url":"u","notes":"","tag_ids":["999999"]})")
                                        << true;
        // This user has no entry 1, so a lookup first would give 404. Expecting 400 fixes the
        // order: the body is checked before the entry is searched for.
        QTest::newRow("saved tags of strings")
            << QByteArray("PUT") << QByteArray("/api/entries/1")
            << QByteArray(R"({"name":"n","url":"u","notes":null,"tags":["1"]})") << true;
        // The notes alone are 9 * 1024 * 1024 = 9437184 bytes, above the server's limit of
        // 8388608. The JSON is otherwise valid, so size is the only reason for refusal, and it is
        // reported as 400 in the same JSON form as other errors.
        QTest::newRow("body over 8 MB") << QByteArray("POST") << QByteArray("/api/entries")
                                        << QByteArray(R"({"name":"n","url":"u","tag_ids":[],"notes":")")
                + QByteArray(9 * 1024 * 1024, 'x') + QByteArray(R"("})")
                                        << true;
        QTest::newRow("sign-up without password")
            << QByteArray("POST") << QByteArray("/api/auth/signup") << QByteArray(R"({"username":"zed"})") << false;
        QTest::newRow("sign-up with empty name") << QByteArray("POST") << QByteArray("/api/auth/signup")
                                                 << QByteArray(R"({"username":"","cleartext_password":"p"})") << false;
        QTest::newRow("log-in not JSON") << QByteArray("POST") << QByteArray("/api/auth/login") << QByteArray("user=a")
                                         << false;
    }

    void badInputIsRefusedWithAJsonError()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, signedIn);
        // Stops here with a clear failure if the sign-up in initTestCase did not work, before the
        // pointer is used.
        QVERIFY(m_refusedUser);
        ApiClient anonymous(m_server->port());
        const ApiReply reply = signedIn ? m_refusedUser->send(method, path, body) : anonymous.send(method, path, body);
        // The failure message shows at most the first 200 bytes of the reply.
        QVERIFY2(isJsonError(reply, 400), reply.body.left(200).constData());
        // Nothing was half-written.
        QCOMPARE(m_refusedUser->send("GET", "/api/entries").json().array(), QJsonArray());
    }

    void pathsWithDoubledLeadingSlashAreServed()
    {
        const auto client = signedInClient("sam");
        QVERIFY(client);
        const QString tag = createTag(*client, "t");
        QCOMPARE(client->send("GET", "//api/tags").json().array().size(), 1);
        // Covers a path with an id in it, so the doubled slash must not disturb how the id is
        // read.
        QCOMPARE(client->send("PUT", "//api/tags/" + tag.toUtf8(), compact({{"name", "u"}})).status, 200);
        // A new client without a token shows that log-in, too, is reached through such a path.
        ApiClient again(m_server->port());
        QCOMPARE(again
                     .sendWithHeader("POST", "//api/auth/login", {},
                                     compact({{"username", "sam"}, {"cleartext_password", "secret"}}))
                     .status,
                 200);
        // The request carries a valid token, so the 404 is about the path. Unknown paths answer
        // with the same JSON error form as the API calls.
        QVERIFY(isJsonError(client->send("GET", "/api/nothing"), 404));
    }

    void deletingAllDataRemovesTheAccount()
    {
        const auto leaving = signedInClient("lea");
        const auto staying = signedInClient("stan");
        QVERIFY(leaving && staying);
        const QString tag = createTag(*leaving, "t");
        leaving->send("POST", "/api/entries", compact(newEntry("e", {tag})));
        createTag(*staying, "kept");

        QCOMPARE(leaving->send("DELETE", "/api/users/me/delete_all_data").status, 200);
        // The token was valid a moment ago; it must stop working together with the account.
        QVERIFY(isJsonError(leaving->send("GET", "/api/entries"), 401));
        ApiClient fresh(m_server->port());
        QVERIFY(!fresh.logIn("lea", "secret"));
        // The name becomes free again. The new account under it must start empty, which the next
        // checks show, and must not inherit the old entries and tags.
        QCOMPARE(fresh.signUp("lea", "new").status, 200);
        QVERIFY(fresh.logIn("lea", "new"));
        QCOMPARE(fresh.send("GET", "/api/entries").json().array(), QJsonArray());
        QCOMPARE(fresh.send("GET", "/api/tags").json().array(), QJsonArray());
        // Another user's data has to survive the deletion.
        QCOMPARE(namesOf(staying->send("GET", "/api/tags").json().array()), QStringList{"kept"});
    }

    void largeNotesRoundTrip()
    {
        const auto client = signedInClient("nora");
        QVERIFY(client);
        QString notes;
        // Grows by whole lines until the text reaches 1 MiB in UTF-8. A line takes 58 bytes, so
        // 18079 rounds end at 1048582 bytes, well below the body limit of 8 MiB.
        while (notes.toUtf8().size() < 1024 * 1024)
            notes += "Zeile mit Umlauten äöü, \"quotes\", \\ and\ttabs 日本語\n";
        const ApiReply created = client->send("POST", "/api/entries", compact(newEntry("big", {}, notes)));
        QCOMPARE(created.status, 200);
        const QJsonArray entries = client->send("GET", "/api/entries").json().array();
        QCOMPARE(entries.size(), 1);
        // The text mixes quotes, backslashes, tabs, line breaks and characters of two and three
        // bytes, so an error in escaping or encoding on either way shows up here.
        QCOMPARE(entries.at(0).toObject().value("notes").toString(), notes);
    }

    void secretsStayOutOfTheDatabaseAndTheLog()
    {
        // A server of its own keeps the files and the log free of other tests' data.
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        const QString password = "Unmistakable-Passw0rd-Çé";
        ApiClient client(server.port());
        QCOMPARE(client.signUp("paul", password).status, 200);
        QVERIFY(client.logIn("paul", password));
        QCOMPARE(client.send("POST", "/api/tags", compact({{"name", "something"}})).status, 200);

        QByteArray stored;
        // In WAL mode SQLite may keep recent writes in the "-wal" file until a checkpoint, so the
        // main file alone could miss them while the server runs. A file that cannot be opened is
        // skipped.
        for (const char *suffix : {"", "-wal", "-shm"}) {
            QFile file(server.databasePath() + suffix);
            if (file.open(QIODevice::ReadOnly))
                stored += file.readAll();
        }
        QVERIFY(stored.contains("something"));        // the files hold the data in clear...
        QVERIFY(!stored.contains(password.toUtf8())); // ...but no password
        QVERIFY(!stored.contains(client.token()));    // nor a token

        server.stop(); // the log is complete once the server has ended
        const QByteArray log = server.log();
        // These two lines prove that requests are logged at all; without them an empty log would
        // pass the checks below.
        QVERIFY2(log.contains("POST /api/auth/login 200\n"), log.constData());
        QVERIFY(log.contains("POST /api/tags 200\n"));
        QVERIFY(!log.contains(password.toUtf8()));
        QVERIFY(!log.contains(client.token()));
    }

    void dataOutlivesARestart()
    {
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        ApiClient client(server.port());
        QCOMPARE(client.signUp("rita", "pw").status, 200);
        QVERIFY(client.logIn("rita", "pw"));
        QCOMPARE(client.send("POST", "/api/tags", compact({{"name", "persisted"}})).status, 200);
        server.stop();

        // The same ServerProcess object is started again, so the test relies on it keeping its
        // database between stop and start. The port is asked for anew below.
        QVERIFY2(server.start(), qPrintable(server.error()));
        ApiClient after(server.port());
        // The token from before the restart is used without a new log-in, so sessions have to
        // outlive the process just as tags do.
        after.setToken(client.token());
        QCOMPARE(namesOf(after.send("GET", "/api/tags").json().array()), QStringList{"persisted"});
        QVERIFY(after.logIn("rita", "pw"));
    }

    void aTakenPortIsRefused()
    {
        // The port is held by the shared server, which keeps running during this test.
        ServerProcess second({"--listen", QString("127.0.0.1:%1").arg(m_server->port())});
        QVERIFY(!second.start());
        QVERIFY2(second.error().contains("cannot listen on 127.0.0.1:"), qPrintable(second.error()));
        // Exit code 1 comes from the failed bind; options that cannot be parsed would end the
        // server with 2.
        QCOMPARE(second.process().exitCode(), 1);
    }

    void demoAccountIsFilled()
    {
        const QStringList demo{"--demo-user", "demo", "--demo-password", "demo pw", "--demo-entries", "300"};
        ServerProcess server(demo);
        QVERIFY2(server.start(), qPrintable(server.error()));
        ApiClient client(server.port());
        // No sign-up comes first: the server creates the account itself before it starts to
        // listen.
        QVERIFY(client.logIn("demo", "demo pw"));
        const QJsonArray entries = client.send("GET", "/api/entries").json().array();
        const QJsonArray tags = client.send("GET", "/api/tags").json().array();
        QCOMPARE(entries.size(), 300);
        QCOMPARE(tags.size(), 200);
        const QStringList tagNames = namesOf(tags);
        // The set drops duplicates, so a size of 200 means that no two tags share a name.
        QCOMPARE(QSet<QString>(tagNames.begin(), tagNames.end()).size(), 200);

        bool someNonAscii = false;
        QSet<qsizetype> tagCounts;
        for (const QJsonValue &value : entries) {
            const QJsonObject entry = value.toObject();
            QVERIFY(entry.value("url").toString().startsWith("https://"));
            tagCounts.insert(entry.value("tags").toArray().size());
            const QString text = entry.value("name").toString() + entry.value("notes").toString();
            // For pure ASCII both sizes are equal. One "ä" is a single UTF-16 unit but two bytes
            // in UTF-8, so any other character makes them differ.
            someNonAscii = someNonAscii || text.toUtf8().size() != text.size();
        }
        QVERIFY(someNonAscii);
        // Each number of tags from 0 to 4 must occur at least once among the entries, and no entry
        // may have more.
        QCOMPARE(tagCounts, (QSet<qsizetype>{0, 1, 2, 3, 4}));

        // Running it again replaces the account's data rather than adding to it.
        server.stop();
        // The options are the same, so the account is filled a second time in the existing
        // database; adding instead of replacing would give 600 entries.
        QVERIFY2(server.start(), qPrintable(server.error()));
        ApiClient again(server.port());
        QVERIFY(again.logIn("demo", "demo pw"));
        QCOMPARE(again.send("GET", "/api/entries").json().array().size(), 300);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// after the class because Q_OBJECT is used in a source file, not a header.
QTEST_GUILESS_MAIN(ServerApiTest)
#include "ServerApiTest.moc"
