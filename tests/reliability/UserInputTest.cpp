// What the user types goes to the real server and comes back unchanged: odd passwords sign
// in, and names, URLs, notes and tag names with blanks, quotes, backslashes, control
// characters, letters from other scripts and sheer length survive a round trip.
#include "ContainerRig.h"
#include "LongText.h"
#include "Secrets.h"
#include "ServerProcess.h"
#include "TaskRunner.h"
#include "TestHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <QTest>

using namespace lorvan;
using namespace lorvan::test;

// The tests share one real server, started once. Users get a random name for each row, so the rows
// can't see each other's data.
class UserInputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void passwordsSignInWhateverTheyHold_data();
    void passwordsSignInWhateverTheyHold();
    void passwordsGoOutEscapedAsUtf8_data();
    void passwordsGoOutEscapedAsUtf8();
    void entriesAndTagsComeBackAsTyped_data();
    void entriesAndTagsComeBackAsTyped();

private:
    // Empty until initTestCase has run; url() must not be called before that, as it reads the port
    // from the running server.
    std::unique_ptr<ServerProcess> m_server;
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server->port()); }
};

void UserInputTest::initTestCase()
{
    m_server = std::make_unique<ServerProcess>();
    QVERIFY2(m_server->start(), qPrintable(m_server->error()));
}

// Shared by two tests, so each password is tried both against the real server and in the bytes of
// the request.
static void addPasswordRows()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("quotes") << QStringLiteral("say \"cheese\" 'now'");
    QTest::newRow("backslashes") << QStringLiteral("C:\\new\\table\\\\");
    // Here the escapes are themselves the password: the user typed a backslash, a u and four
    // zeros, not a null character, so the backslash has to be escaped once more.
    QTest::newRow("JSON escapes as text") << QStringLiteral("\\u0000\\n\\\"");
    QTest::newRow("control characters") << QStringLiteral("tab\there\nnew line\x01");
    QTest::newRow("non-ASCII letters") << QString::fromUtf8("Pässwörd ñ ß 日本語 Ωmega");
    // Each of these characters takes two UTF-16 units in a QString but one sequence of four bytes
    // in UTF-8. 🙂, for example, is D83D DE42 and must go out as F0 9F 99 82, not as two halves.
    QTest::newRow("outside the basic plane") << QString::fromUtf8("🙂𝄞🀄");
    // Trimming anywhere on the way would leave an empty password.
    QTest::newRow("only blanks") << QStringLiteral("   ");
}

void UserInputTest::passwordsSignInWhateverTheyHold_data()
{
    addPasswordRows();
}

// Registers a new user through the login container, then tries a wrong password and the right one
// against the real server.
void UserInputTest::passwordsSignInWhateverTheyHold()
{
    QFETCH(QString, password);
    const QString username = uniqueMarker(QString::fromUtf8("ünïcode \"user\" "));
    ContainerRig rig{QString(), QString()};
    // Starts without a stored token, so the sign-in at the end can't be owed to an older session.
    runToEnd(rig.store->remove(SessionKey::Token));
    // Has to exist before the first event is added, so that it records the states that follow.
    // last gives null until a state of that type has been delivered.
    Delivered login(*rig.login);

    rig.login->add(LoginRegisterButtonPressed{url(), username, password});
    QTRY_VERIFY(login.last<LoginStateInitialData>() != nullptr);
    QCOMPARE(login.last<LoginStateFailure>(), nullptr);
    QCOMPARE(login.last<LoginStateInitialData>()->username, username);

    // A password that differs in any way is refused; the very same one signs in.
    rig.login->add(LoginButtonPressed{url(), username, password + QStringLiteral("\\")});
    QTRY_VERIFY(login.last<LoginStateFailure>() != nullptr);
    QCOMPARE(login.last<LoginStateFailure>()->error, QStringLiteral("Exception: {error: wrong user name or password}"));
    rig.authentication->add(AuthenticationBlocEventLogin{});
    rig.login->add(LoginButtonPressed{url(), username, password});
    QTRY_VERIFY(std::holds_alternative<AuthenticationBlocStateLoggedIn>(rig.authentication->state()));
    // Checked without waiting, so the login container must have delivered its final state by the
    // time the authentication container is logged in.
    QVERIFY(login.last<LoginStateDone>() != nullptr);
}

void UserInputTest::passwordsGoOutEscapedAsUtf8_data()
{
    addPasswordRows();
}

// Looks at the request itself, which the round trip can't do: if client and server shared the same
// mistake in encoding, sign-in would still work. The scripted 401 ends the attempt without a
// session.
void UserInputTest::passwordsGoOutEscapedAsUtf8()
{
    QFETCH(QString, password);
    TestHttpServer recorder;
    recorder.onAny(ScriptedAnswer::json(401, "\"no\""));
    ContainerRig rig(recorder.baseUrl());
    Delivered login(*rig.login);
    rig.login->add(LoginButtonPressed{recorder.baseUrl(), QStringLiteral("ann"), password});
    QTRY_COMPARE(recorder.requests().size(), 1);
    // The attempt ends before the container does, so no handler is left waiting.
    QTRY_VERIFY(login.last<LoginStateFailure>() != nullptr);

    // Read back by an independent JSON reader, the body holds exactly what was typed.
    const RecordedRequest request = recorder.requests().first();
    QCOMPARE(request.header("content-type"), "application/json; charset=utf-8");
    QJsonParseError error;
    const QJsonDocument body = QJsonDocument::fromJson(request.body, &error);
    // Checked before the values are read, because a body that does not parse gives an empty
    // document, where each value reads as an empty string.
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(body.object().value("cleartext_password").toString(), password);
    QCOMPARE(body.object().value("username").toString(), QStringLiteral("ann"));
}

// The URLs are plain text to the program: the test expects the blanks, ß and ü back as typed,
// neither percent-encoded nor turned into another form of the host name.
void UserInputTest::entriesAndTagsComeBackAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("entryUrl");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("tagName");

    QTest::newRow("URL with blanks") << "blanks"
                                     << "https://example.org/a b/c d?q=e f"
                                     << ""
                                     << "with blanks";
    QTest::newRow("Unicode URL") << QString::fromUtf8("Straße")
                                 << QString::fromUtf8("https://bücher.example/straße?q=ü#teil")
                                 << QString::fromUtf8("ü") << QString::fromUtf8("Bücher");
    QTest::newRow("name of only blanks") << "   "
                                         << "https://example.org"
                                         << "   "
                                         << " ";
    QTest::newRow("quotes and backslashes") << "say \"hi\" \\o/"
                                            << "https://example.org/\"q\"\\"
                                            << "C:\\temp\\\"x\""
                                            << "\"quoted\" \\tag\\";
    // The notes mix a lone line feed with a carriage return and line feed, so any tidying of line
    // ends would show.
    QTest::newRow("control characters") << "tab\tname"
                                        << "https://example.org/\t"
                                        << "line\nbreak\r\nand\x01"
                                        << "new\nline";
    QTest::newRow("outside the basic plane")
        << QString::fromUtf8("🙂 𝄞") << "mailto:a@b.c" << QString::fromUtf8("🀄") << QString::fromUtf8("🏷");
    QTest::newRow("a megabyte of notes") << "long"
                                         << "https://example.org/long" << megabyteOfNotes() << "long";
}

// Creates a tag, then an entry that carries it, then saves the entry with longer texts, and
// compares what the containers deliver after each step.
void UserInputTest::entriesAndTagsComeBackAsTyped()
{
    QFETCH(QString, name);
    QFETCH(QString, entryUrl);
    QFETCH(QString, notes);
    QFETCH(QString, tagName);

    ContainerRig rig(url());
    // A new user for each row starts with empty lists, which is why exactly one tag and one entry
    // are expected below.
    const QString username = uniqueMarker(QStringLiteral("input-"));
    runToEnd(rig.repository->register_(username, QStringLiteral("pw"), url()));
    runToEnd(rig.repository->login(username, QStringLiteral("pw"), url()));
    Delivered entries(*rig.entries);
    Delivered tags(*rig.tags);

    rig.tags->add(TagEventCreateTag{NewTag{tagName}});
    QTRY_VERIFY(tags.last<TagStateData>() != nullptr);
    QCOMPARE(tags.last<TagStateError>(), nullptr);
    // The tag as the server returned it, with its id. The new entry needs this one, so the tag has
    // to be created first.
    const QList<Tag> tagList = tags.last<TagStateData>()->tags;
    QCOMPARE(tagList.size(), 1);
    QCOMPARE(tagList.first().name, tagName);

    rig.entries->add(EntriesEventCreateEntry{NewEntry{name, entryUrl, notes, tagList}});
    QTRY_VERIFY(entries.last<EntriesStateData>() != nullptr);
    QCOMPARE(entries.last<EntriesStateError>(), nullptr);
    QCOMPARE(entries.last<EntriesStateData>()->entries.size(), 1);
    // A copy, so the changes below don't alter the state recorded by entries.
    Entry created = entries.last<EntriesStateData>()->entries.first();
    QCOMPARE(created.name, name);
    QCOMPARE(created.url, entryUrl);
    QCOMPARE(created.notes, notes);
    QCOMPARE(created.tags.size(), 1);
    QCOMPARE(created.tags.first().name, tagName);

    // Saved again with every text doubled, the entry still comes back exactly.
    created.name += name;
    created.notes = notes + notes;
    rig.entries->add(EntriesEventSaveEntry{created});
    // Right after the add, the last state is still the data from the creation, so waiting for data
    // alone would end at once with the old entry. The count makes the test wait until the save has
    // delivered its own states.
    QTRY_VERIFY(entries.states.size() >= 4 && std::holds_alternative<EntriesStateData>(entries.states.back()));
    // An empty list gives an empty Entry here, and the comparisons then fail.
    const Entry saved = std::get<EntriesStateData>(entries.states.back()).entries.value(0);
    QCOMPARE(saved.name, name + name);
    QCOMPARE(saved.notes, notes + notes);
    QCOMPARE(saved.url, entryUrl);
}

QTEST_GUILESS_MAIN(UserInputTest)
#include "UserInputTest.moc"
