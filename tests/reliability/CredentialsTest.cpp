// Where the session's secrets go: the token into the keyring and nowhere else (not the
// preferences file, not the console, not to another server after a redirect), out of the
// keyring at sign-out; the password nowhere at all.
#include "ContainerRig.h"
#include "Outcome.h"
#include "Secrets.h"
#include "TaskRunner.h"
#include "TestHttpServer.h"

#include "repository/KeychainSessionStore.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace lorvan;
using namespace lorvan::test;

namespace {

// One entry with null notes and no tags. Two tests serve it as the whole answer to the entries
// request.
const QByteArray entriesList = R"([{"id":"e1","name":"first","url":"https://example.org","notes":null,"tags":[]}])";

// Only a private home made for the test run is searched whole; a developer's own is not.
QStringList foldersToSearch(const QTemporaryDir &scratch)
{
    // The scratch folder is searched on each call. The tests keep settingsFile(), probe.ini and
    // session.ini in it, so an empty result covers the preferences files they name.
    QStringList folders{scratch.path()};
    if (QDir::homePath().contains(QStringLiteral("lorvan-keyring.")))
        folders << QDir::homePath();
    return folders;
}

// Joins the hits of the folders in order. A file below two of them would be listed twice, which
// does not matter to callers, who compare the result with an empty list.
QStringList filesHoldingAny(const QStringList &folders, const QString &secret)
{
    QStringList found;
    for (const QString &folder : folders)
        found << filesHolding(folder, secret);
    return found;
}

} // namespace

// Qt Test runs the slots in the order declared here, and the first two tests rely on it: the
// sign-in leaves a token in the keyring under m_service and a preferences file in m_scratch, and
// the sign-out test starts from both. The redirect test keeps its session in memory, and the two
// process tests use service names of their own.
class CredentialsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theTokenLivesInTheKeyringAndThePasswordNowhere();
    void signOutRemovesTheTokenFromTheKeyring();
    void noCallFollowsARedirectWithItsSecrets_data();
    void noCallFollowsARedirectWithItsSecrets();
    void aWholeSessionPrintsNoSecret();
    void theProgramPrintsNoSecret();

private:
    // A random name for each run, so an entry left in the keyring by an earlier run can't answer a
    // lookup in this one. The suffixes -probe and -session keep the other users of the keyring
    // apart from the main tests.
    QString m_service = uniqueMarker(QStringLiteral("Lorvan-credentials-test-"));
    QTemporaryDir m_scratch;
    // Plain ASCII without quotes or backslashes, so it can be pasted unescaped into the JSON of
    // the scripted login answer.
    QString m_token = uniqueMarker(QStringLiteral("tok-"));
    // Chosen so that the three forms of leakFormsOf differ: ä is the bytes C3 A4 in UTF-8 but E4
    // in Latin-1, and inside JSON text the quote and the backslash each gain a backslash in front.
    QString m_password = uniqueMarker(QString::fromUtf8("pä\"ss\\wörd '"));
    QString settingsFile() const { return m_scratch.filePath(QStringLiteral("Lorvan.ini")); }
};

// Runs once before the tests. When a check fails here, Qt Test runs none of them, so a missing
// keyring gives one clear message instead of a series of timeouts.
void CredentialsTest::initTestCase()
{
    QVERIFY(m_scratch.isValid());
    // The tests need a keyring of their own: run them under scripts/with-keyring.sh.
    KeychainSessionStore probe(KeychainSessionStore::Location{m_scratch.filePath("probe.ini"), m_service + "-probe"});
    try {
        // The value is dropped, as nothing is stored under the probe's service name. What counts
        // is whether the read throws an Error.
        runToEnd(probe.read(SessionKey::Token));
    } catch (const Error &error) {
        QFAIL(
            qPrintable(QStringLiteral("no keyring to test with (run under scripts/with-keyring.sh): ") + error.text()));
    }
}

// Signs in through the containers against a scripted server and loads the entries, then looks at
// the three places that matter: the request header, the keyring and the files on disk. It cleans
// up neither the token nor the preferences, because the next test needs them.
void CredentialsTest::theTokenLivesInTheKeyringAndThePasswordNowhere()
{
    TestHttpServer server;
    server.on("POST", "/api/auth/login", ScriptedAnswer::json(200, "{\"token\":\"" + m_token.toUtf8() + "\"}"));
    server.on("GET", "/api/entries", ScriptedAnswer::json(200, entriesList));
    {
        auto store = std::make_shared<KeychainSessionStore>(KeychainSessionStore::Location{settingsFile(), m_service});
        Containers containers(store);
        containers.authentication->add(AuthenticationBlocEventLogin{});
        containers.login->add(LoginButtonPressed{server.baseUrl(), QStringLiteral("ann"), m_password});
        QTRY_VERIFY(std::holds_alternative<AuthenticationBlocStateLoggedIn>(containers.authentication->state()));
        containers.entries->add(EntriesEventRefresh{});
        QTRY_VERIFY(std::holds_alternative<EntriesStateData>(containers.entries->state()));
        // The logged-in state can be reached while a save is still under way, so the store is kept
        // until nothing is pending. Only then is the keyring looked at from outside.
        QTRY_COMPARE(store->pendingSaves(), 0);
    } // the store is gone: the preferences file has been written
    // value(0) gives an empty record if no such request came, so the comparison fails instead of
    // reading past the end of the list.
    QCOMPARE(server.requestsTo("GET", "/api/entries").value(0).header("authorization"), "Bearer " + m_token.toUtf8());

    // The lookup runs in a separate process, so it shows what the keyring itself holds and not
    // what the store remembers.
    QCOMPARE(keyringToken(m_service), m_token);
    // Finding the URL and the user name here shows that the preferences file was written. Without
    // that, the empty search results below would prove little.
    const QSettings preferences(settingsFile(), QSettings::IniFormat);
    QCOMPARE(preferences.value("url").toString(), server.baseUrl());
    QCOMPARE(preferences.value("username").toString(), QStringLiteral("ann"));
    QCOMPARE(filesHoldingAny(foldersToSearch(m_scratch), m_token), QStringList());
    QCOMPARE(filesHoldingAny(foldersToSearch(m_scratch), m_password), QStringList());
}

// Needs the token and the preferences left by the previous test: the first login event has to
// reach the logged-in state without a user name or password being entered.
void CredentialsTest::signOutRemovesTheTokenFromTheKeyring()
{
    // A new run of the program, signed in from the keyring, signs out.
    TestHttpServer server;
    {
        auto store = std::make_shared<KeychainSessionStore>(KeychainSessionStore::Location{settingsFile(), m_service});
        Containers containers(store);
        containers.authentication->add(AuthenticationBlocEventLogin{});
        QTRY_VERIFY(std::holds_alternative<AuthenticationBlocStateLoggedIn>(containers.authentication->state()));
        containers.authentication->add(AuthenticationBlocEventLogout{});
        containers.login->add(LoginLoadInitialData{});
        QTRY_VERIFY(std::holds_alternative<AuthenticationBlocStateLoggedOut>(containers.authentication->state()));
        QTRY_COMPARE(store->pendingSaves(), 0);
    }
    // keyringToken also gives none when the lookup tool fails. The previous test found the token
    // with the same call, so none here means that the entry is gone.
    QCOMPARE(keyringToken(m_service), std::nullopt);

    // And the next run finds no token, but the values that pre-fill the login form.
    auto store = std::make_shared<KeychainSessionStore>(KeychainSessionStore::Location{settingsFile(), m_service});
    // Asks the repository directly, without containers. Sign-out must clear the token alone, so
    // the user name is still expected.
    ApiRepository repository(store, std::make_shared<HttpClient>());
    QCOMPARE(runToEnd(repository.hasToken()), false);
    QCOMPARE(runToEnd(repository.getPresavedUsername()), QStringLiteral("ann"));
    QCOMPARE(server.requests().size(), 0);
}

void CredentialsTest::noCallFollowsARedirectWithItsSecrets_data()
{
    QTest::addColumn<int>("status");
    // The codes differ in what a client that follows them would send on: 307 and 308 repeat the
    // method and the body, password included, while 303 turns the call into a GET, where the
    // authorization header is what could leak.
    for (const int status : {301, 302, 303, 307, 308})
        QTest::newRow(qPrintable(QString::number(status))) << status;
}

// Sends each kind of call to a server that answers with nothing but redirects. The calls must end
// as failures, and the second server must not be contacted at all.
void CredentialsTest::noCallFollowsARedirectWithItsSecrets()
{
    QFETCH(int, status);
    TestHttpServer elsewhere; // another port: to a client, another origin
    // A success with a token of its own: if login followed the redirect, it would end well and
    // could replace the stored token, and the checks below would notice both.
    elsewhere.onAny(ScriptedAnswer::json(200, "{\"token\":\"elsewhere\"}"));
    TestHttpServer server;
    ScriptedAnswer moved = ScriptedAnswer::json(status, "\"moved\"");
    moved.headers.append({"Location", elsewhere.baseUrl().toUtf8() + "/api/entries"});
    server.onAny(moved);
    auto store = std::make_shared<MemorySessionStore>();
    store->setValue(SessionKey::Url, server.baseUrl());
    store->setValue(SessionKey::Token, m_token);
    ApiRepository repository(store, std::make_shared<HttpClient>());
    const Tag tag{QStringLiteral("t1"), QStringLiteral("news")};
    const Entry entry{
        QStringLiteral("e1"), QStringLiteral("first"), QStringLiteral("https://example.org"), std::nullopt, {tag}};

    QCOMPARE(outcomeOf(repository.login("ann", m_password, server.baseUrl())).kind, "RequestFailure");
    QCOMPARE(outcomeOf(repository.register_("ann", m_password, server.baseUrl())).kind, "RequestFailure");
    // The text is compared here, not just the kind: the body of the redirect answer reaches the
    // caller after "Exception: ", with its JSON quotes still on.
    QCOMPARE(outcomeOf(repository.getEntries()).text, "Exception: \"moved\"");
    QCOMPARE(outcomeOf(repository.createNewEntry(NewEntry{entry.name, entry.url, QString(), {tag}})).kind,
             "RequestFailure");
    QCOMPARE(outcomeOf(repository.saveEntry(entry)).kind, "RequestFailure");
    QCOMPARE(outcomeOf(repository.deleteEntry(entry)).kind, "RequestFailure");
    QCOMPARE(outcomeOf(repository.getTags()).kind, "RequestFailure");
    QCOMPARE(outcomeOf(repository.createNewTag(NewTag{tag.name})).kind, "RequestFailure");
    QCOMPARE(outcomeOf(repository.saveTag(tag)).kind, "RequestFailure");
    QCOMPARE(outcomeOf(repository.deleteTag(tag)).kind, "RequestFailure");
    QCOMPARE(outcomeOf(repository.delteAllUserData()).kind, "RequestFailure");

    // Two account calls, four for entries, four for tags and one that deletes the user data make
    // 11, so no call was skipped or sent twice.
    QCOMPARE(server.requests().size(), 11);
    // Looked through before the count is compared, so that a leak is reported as the secret that
    // travelled and not just as an unexpected request.
    for (const RecordedRequest &request : elsewhere.requests()) {
        QVERIFY2(!request.hasHeader("authorization"), "the token went to another server");
        QVERIFY2(!textHolds(request.body, m_password), "the password went to another server");
    }
    QCOMPARE(elsewhere.requests().size(), 0);
    // Neither the failed login nor the failed calls may touch the token already stored.
    QCOMPARE(store->value(SessionKey::Token), m_token);
}

// Runs the session in a child process, because only then can all it prints be captured. The
// secrets are handed over as arguments, so the test knows what to search for.
void CredentialsTest::aWholeSessionPrintsNoSecret()
{
    QProcess session;
    // Qt's messages go to the error channel and plain output to the other; merged, a single read
    // covers both.
    session.setProcessChannelMode(QProcess::MergedChannels);
    // Starts from this process's own environment, so the child reaches the same keyring. The two
    // additions switch on debug messages and send them to the error channel even without a
    // terminal.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_LOGGING_RULES", "*.debug=true");
    environment.insert("QT_FORCE_STDERR_LOGGING", "1");
    session.setProcessEnvironment(environment);
    const QString service = m_service + "-session";
    session.start(QStringLiteral(LORVAN_CONSOLE_SESSION_PATH),
                  {m_scratch.filePath("session.ini"), service, m_token, m_password});
    QVERIFY(session.waitForFinished(120000));
    const QByteArray console = session.readAll();
    QVERIFY2(session.exitCode() == 0, console.constData());

    // The capture saw the session's diagnostics, so it would have seen a secret too.
    QVERIFY(console.contains("session complete"));
    QVERIFY(console.contains("Session Expired exception"));
    QVERIFY(console.contains("LoginStateFailure { error: Exception: wrong password }"));
    QVERIFY(console.contains("LoginButtonPressed {url: "));
    QVERIFY2(!textHolds(console, m_token), "the token was printed");
    QVERIFY2(!textHolds(console, m_password), "the password was printed");
    QCOMPARE(filesHoldingAny(foldersToSearch(m_scratch), m_password), QStringList());
    // The session must end signed out, with nothing left under its service name.
    QCOMPARE(keyringToken(service), std::nullopt);
}

// Puts a signed-in session in place, starts the real program on it and waits until it has signed
// itself out, then searches its output and the files for the token.
void CredentialsTest::theProgramPrintsNoSecret()
{
#ifndef LORVAN_PROGRAM_PATH
    QSKIP("the program is not part of this build");
#else
    // Signed in from an earlier run; the server has since forgotten the session, so the
    // program loads the lists, meets the expired session and signs out, all on its own.
    TestHttpServer server;
    server.on("GET", "/api/entries", ScriptedAnswer::json(200, entriesList));
    // The entries load but the tags are refused, so the program learns of the expired session in
    // the middle of loading.
    server.on("GET", "/api/tags", ScriptedAnswer::json(401, "\"session expired\""));
    QTemporaryDir config;
    // The program is given no service name, so the test has to store the token under the one the
    // program looks up. The preferences path likewise has to fit the XDG_CONFIG_HOME set below.
    const QString programService = QStringLiteral("Lorvan");
    const QString preferences = config.filePath("Lorvan/Lorvan.ini");
    {
        auto store
            = std::make_shared<KeychainSessionStore>(KeychainSessionStore::Location{preferences, programService});
        runToEnd(store->write(SessionKey::Token, m_token));
        runToEnd(store->write(SessionKey::Url, server.baseUrl()));
        runToEnd(store->write(SessionKey::Username, QStringLiteral("ann")));
        QTRY_COMPARE(store->pendingSaves(), 0);
    }
    // Without this check, the later wait for the token to vanish could succeed although it had
    // never been stored.
    QCOMPARE(keyringToken(programService), m_token);

    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", config.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_LOGGING_RULES", "*.debug=true");
    environment.insert("QT_FORCE_STDERR_LOGGING", "1");
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LORVAN_PROGRAM_PATH), {});
    QVERIFY(program.waitForStarted());
    // The refused request has to arrive first; the removal of the token is its consequence. Each
    // step has a minute.
    QTRY_VERIFY_WITH_TIMEOUT(!server.requestsTo("GET", "/api/tags").isEmpty(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!keyringToken(programService).has_value(), 60000);
    program.terminate();
    if (!program.waitForFinished(10000))
        program.kill();
    // The output is read only after the process has ended, whether by the polite request or by the
    // kill, so the last lines are included.
    program.waitForFinished();
    const QByteArray console = program.readAll();

    QCOMPARE(server.requestsTo("GET", "/api/tags").value(0).header("authorization"), "Bearer " + m_token.toUtf8());
    QVERIFY2(console.contains("Session Expired exception"), console.constData());
    QVERIFY2(!textHolds(console, m_token), "the program printed the token");
    QCOMPARE(filesHoldingAny(foldersToSearch(m_scratch) << config.path(), m_token), QStringList());
#endif
}

QTEST_GUILESS_MAIN(CredentialsTest)
#include "CredentialsTest.moc"
