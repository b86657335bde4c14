// Runs against a real Secret Service: start it through scripts/with-keyring.sh.
#include "repository/ApiRepository.h"
#include "repository/KeychainSessionStore.h"

#include "Outcome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <cstdio>

using namespace lorvan;
using namespace lorvan::test;

namespace {

// Each test gets its own preferences file and credential entry, so that tests running
// side by side in the same keyring never meet.
KeychainSessionStore::Location freshLocation(const QTemporaryDir &folder)
{
    // The folder deletes its contents when it goes out of scope, so it must live as long as any
    // store using this location.
    return {folder.filePath("Lorvan.ini"), "Lorvan-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces)};
}

void waitForSaving(KeychainSessionStore &store)
{
    // With nothing pending there may be no further signal to wait for, and the wait below would
    // run its full twenty seconds.
    if (store.pendingSaves() == 0)
        return;
    QSignalSpy settled(&store, &KeychainSessionStore::savesSettled);
    // A failed QVERIFY leaves only this helper. The failure is recorded, but the calling test goes
    // on.
    QVERIFY(settled.wait(20000));
}

std::optional<QString> readNow(KeychainSessionStore &store, SessionKey key)
{
    return runToEnd(store.read(key));
}

// Typed, so that QCOMPARE gets the same type on both sides when a missing value is expected.
const std::optional<QString> none;

} // namespace

class KeychainSessionStoreTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void valuesAreVisibleAtOnceAndSurviveARestart();
    void firstCallersShareOneOpening();
    void logoutTwiceKeepsUrlAndUsername();
    void theTokenNeverReachesThePreferencesFile();
    void aTokenLeftInThePreferencesFileIsIgnored();
    void keepsItsPreferencesInTheUsersConfigFolder();
    void failsClearlyWithoutASecretServiceAndTriesAgain();
    void aPreferencesFileThatCannotBeUsedFailsClearly_data();
    void aPreferencesFileThatCannotBeUsedFailsClearly();
};

void KeychainSessionStoreTest::initTestCase()
{
    // A failure in initTestCase makes Qt Test skip all the test functions, so a missing bus gives
    // one clear message instead of many.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QFAIL("No D-Bus session: run this test through scripts/with-keyring.sh");
}

void KeychainSessionStoreTest::valuesAreVisibleAtOnceAndSurviveARestart()
{
    QTemporaryDir folder;
    const auto location = freshLocation(folder);
    {
        // The repository gets no HTTP client, because the calls made here only touch the session.
        // The scope ends this store before another one opens the same location.
        auto store = std::make_shared<KeychainSessionStore>(location);
        ApiRepository repository(store, nullptr);
        QCOMPARE(runToEnd(repository.hasToken()), false);

        // The two escaped bytes are é in UTF-8, so the token also checks that text outside ASCII
        // survives the keyring.
        runToEnd(store->write(SessionKey::Token, "tok-\xc3\xa9"));
        // An empty username is a value of its own: it has to come back as an empty string, not as
        // a missing one.
        runToEnd(store->write(SessionKey::Username, ""));
        runToEnd(store->write(SessionKey::Url, "http://server.example/links/"));

        // Visible before anything reached the disk or the keyring.
        QVERIFY(store->pendingSaves() > 0);
        QCOMPARE(runToEnd(repository.hasToken()), true);
        QCOMPARE(runToEnd(repository.getToken()), std::optional<QString>(QString::fromUtf8("tok-é")));
        QCOMPARE(runToEnd(repository.getPresavedUsername()), std::optional<QString>(""));
        QCOMPARE(runToEnd(repository.getPresavedUrl()), std::optional<QString>("http://server.example/links/"));
        // Without this wait the store could be gone before its values were saved, and the
        // restarted one would have nothing to find.
        waitForSaving(*store);
    }

    // A new store shares no memory with the first, so what it reads has come from the file and the
    // keyring.
    KeychainSessionStore restarted(location);
    QCOMPARE(readNow(restarted, SessionKey::Token), std::optional<QString>(QString::fromUtf8("tok-é")));
    QCOMPARE(readNow(restarted, SessionKey::Username), std::optional<QString>(""));
    QCOMPARE(readNow(restarted, SessionKey::Url), std::optional<QString>("http://server.example/links/"));
}

void KeychainSessionStoreTest::firstCallersShareOneOpening()
{
    QTemporaryDir folder;
    const auto location = freshLocation(folder);
    {
        KeychainSessionStore earlier(location);
        runToEnd(earlier.write(SessionKey::Token, "shared"));
        runToEnd(earlier.write(SessionKey::Url, "http://a.example"));
        waitForSaving(earlier);
    }

    auto store = std::make_shared<KeychainSessionStore>(location);
    ApiRepository repository(store, nullptr);
    // The spy is in place before the first call, so no opening can go uncounted.
    QSignalSpy openings(store.get(), &KeychainSessionStore::credentialStoreOpened);
    // All three start before the first opening has finished.
    auto token = repository.getToken();
    auto url = repository.getPresavedUrl();
    auto signedIn = repository.hasToken();

    // Awaited in the reverse of the order they were started in: no caller depends on another one
    // being finished first.
    QCOMPARE(runToEnd(std::move(signedIn)), true);
    QCOMPARE(runToEnd(std::move(url)), std::optional<QString>("http://a.example"));
    QCOMPARE(runToEnd(std::move(token)), std::optional<QString>("shared"));
    QCOMPARE(openings.count(), 1);
    QCOMPARE(openings.first().at(0).toBool(), true);

    // Later reads and a logout use the store that is already open, so the count stays at one.
    runToEnd(repository.getToken());
    runToEnd(repository.logout());
    QCOMPARE(openings.count(), 1);
}

void KeychainSessionStoreTest::logoutTwiceKeepsUrlAndUsername()
{
    QTemporaryDir folder;
    const auto location = freshLocation(folder);
    {
        auto store = std::make_shared<KeychainSessionStore>(location);
        ApiRepository repository(store, nullptr);
        runToEnd(store->write(SessionKey::Token, "tok"));
        runToEnd(store->write(SessionKey::Username, "ann"));
        runToEnd(store->write(SessionKey::Url, "http://a.example/"));

        runToEnd(repository.logout());
        QCOMPARE(runToEnd(repository.hasToken()), false);
        // The token is already gone here. A second logout must neither throw nor touch the URL and
        // the username.
        runToEnd(repository.logout());
        QCOMPARE(runToEnd(repository.hasToken()), false);
        QCOMPARE(runToEnd(repository.getPresavedUsername()), std::optional<QString>("ann"));
        QCOMPARE(runToEnd(repository.getPresavedUrl()), std::optional<QString>("http://a.example/"));
        waitForSaving(*store);
    }

    KeychainSessionStore restarted(location);
    // Shows that the removal reached the keyring and did not only change the values in memory.
    QCOMPARE(readNow(restarted, SessionKey::Token), none);
    QCOMPARE(readNow(restarted, SessionKey::Username), std::optional<QString>("ann"));
}

void KeychainSessionStoreTest::theTokenNeverReachesThePreferencesFile()
{
    QTemporaryDir folder;
    const auto location = freshLocation(folder);
    {
        KeychainSessionStore store(location);
        runToEnd(store.write(SessionKey::Token, "very-secret-token"));
        runToEnd(store.write(SessionKey::Username, "ann"));
        runToEnd(store.write(SessionKey::Url, "http://a.example"));
        waitForSaving(store);
    }

    QFile file(location.settingsFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // Checked first, because a file that was empty or never filled would pass the two checks below
    // without proving anything. The file's content is the failure message.
    QVERIFY2(written.contains("ann") && written.contains("http://a.example"), written.constData());
    QVERIFY2(!written.contains("very-secret-token"), written.constData());
    // Stricter than the line above: not even a key named token may appear, whatever its value. The
    // username and URL used here must therefore not contain that word.
    QVERIFY2(!written.contains("token"), written.constData());
}

void KeychainSessionStoreTest::aTokenLeftInThePreferencesFileIsIgnored()
{
    QTemporaryDir folder;
    const auto location = freshLocation(folder);
    QFile file(location.settingsFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // QSettings keeps keys without a group under [General], so this looks like a file that a store
    // might have written itself. It is closed before the store opens, so that the content is on
    // disk.
    file.write("[General]\ntoken=left-behind\nurl=http://old.example\n");
    file.close();

    KeychainSessionStore store(location);
    QCOMPARE(readNow(store, SessionKey::Token), none);
    // The URL comes from the same file, which shows that the file was read and the token in it
    // passed over.
    QCOMPARE(readNow(store, SessionKey::Url), std::optional<QString>("http://old.example"));
}

void KeychainSessionStoreTest::keepsItsPreferencesInTheUsersConfigFolder()
{
    // The fallback is used only when the variable is not set.
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + "/.config");
    QCOMPARE(KeychainSessionStore().settingsFileName(), configHome + "/Lorvan/Lorvan.ini");
}

void KeychainSessionStoreTest::failsClearlyWithoutASecretServiceAndTriesAgain()
{
    // A child process of this same program, whose D-Bus address leads nowhere at first.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Keeps the real address under another name, from which the child later restores it.
    environment.insert("LORVAN_TEST_REAL_BUS", environment.value("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lorvan-test-bus");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {"--without-secret-service"});
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    // The child returns 0 whatever its operations gave, so this only shows that it ran to its end.
    // The outcomes are judged by the lines below.
    QCOMPARE(child.exitCode(), 0);

    const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
    // One line for each report in runWithoutSecretService, in this order: token read, URL write,
    // URL read, token write, username read, token read with the bus back. The username write
    // prints nothing. A report added there shifts the indexes used here.
    QCOMPARE(lines.size(), 6);
    const QString unavailable = "StoreError|The secure credential store is not available: ";
    for (const int tokenOperation : {0, 3}) {
        QVERIFY2(lines.at(tokenOperation).startsWith(unavailable), qPrintable(output));
        // Some reason has to follow the fixed words.
        QVERIFY2(lines.at(tokenOperation).size() > unavailable.size(), qPrintable(output));
    }
    // The preferences do not depend on the keyring: a registration is remembered and the
    // login form filled without it.
    QCOMPARE(lines.at(1), QString("success|"));
    QCOMPARE(lines.at(2), QString("value|http://a.example"));
    QCOMPARE(lines.at(4), QString("value|ann"));
    // Once the bus is back, the next operation opens the store.
    QCOMPARE(lines.at(5), QString("success|"));
}

void KeychainSessionStoreTest::aPreferencesFileThatCannotBeUsedFailsClearly_data()
{
    QTest::addColumn<QString>("fileInFolder");
    QTest::addColumn<bool>("readable");
    // Made so that it fails for root too, who may read and write any file.
    QTest::newRow("a folder where the file should be") << "Lorvan.ini" << false;
    // Nothing can exist below a plain file, so the preferences count as missing: reading succeeds
    // without a value and only writing fails.
    QTest::newRow("a file where its folder should be") << "plain-file/Lorvan.ini" << true;
}

void KeychainSessionStoreTest::aPreferencesFileThatCannotBeUsedFailsClearly()
{
    QFETCH(QString, fileInFolder);
    QFETCH(bool, readable);
    QTemporaryDir folder;
    // Both obstacles are made for each row; the row's file name decides which one the store meets.
    QVERIFY(QDir(folder.path()).mkdir("Lorvan.ini"));
    QFile plain(folder.filePath("plain-file"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString fileName = folder.filePath(fileInFolder);

    KeychainSessionStore store({fileName, "Lorvan-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces)});
    // Outcomes are collected instead of thrown, so the write is tried even when the read has
    // failed.
    const Outcome read = outcomeOf(store.read(SessionKey::Url));
    const Outcome written = outcomeOf(store.write(SessionKey::Username, "ann"));
    if (readable) {
        QCOMPARE(read.kind, QString("success"));
        QCOMPARE(written.kind, QString("StoreError"));
        QCOMPARE(written.text, "The preferences file cannot be written: " + fileName);
    } else {
        for (const Outcome &outcome : {read, written}) {
            QCOMPARE(outcome.kind, QString("StoreError"));
            QCOMPARE(outcome.text, "The preferences file cannot be read: " + fileName);
        }
    }
    // The token has a store of its own, which a broken preferences file does not touch.
    QCOMPARE(outcomeOf(store.write(SessionKey::Token, "tok")).kind, QString("success"));
    QCOMPARE(readNow(store, SessionKey::Token), std::optional<QString>("tok"));
    // The temporary folder takes the file away, but the keyring entry would outlive the test. The
    // wait lets the removal get there before the store is destroyed.
    runToEnd(store.remove(SessionKey::Token));
    waitForSaving(store);
}

namespace {

// The child side of failsClearlyWithoutASecretServiceAndTriesAgain.
int runWithoutSecretService()
{
    QTemporaryDir folder;
    KeychainSessionStore store(freshLocation(folder));
    const auto report = [](const Outcome &outcome) {
        std::printf("%s|%s\n", qPrintable(outcome.kind), qPrintable(outcome.text));
        // Output to a pipe is buffered, so flushing keeps the lines already reported even if the
        // child ends abruptly.
        std::fflush(stdout);
    };
    const auto reportValue = [&](SessionKey key) {
        try {
            std::printf("value|%s\n", qPrintable(runToEnd(store.read(key)).value_or("<none>")));
        } catch (const Error &error) {
            std::printf("%s|%s\n", "Error", qPrintable(error.text()));
        }
        std::fflush(stdout);
    };
    report(outcomeOf(store.read(SessionKey::Token)));
    report(outcomeOf(store.write(SessionKey::Url, "http://a.example")));
    reportValue(SessionKey::Url);
    report(outcomeOf(store.write(SessionKey::Token, "tok")));
    // Not reported. If it threw, nothing here would catch it and the child would not exit with 0.
    runToEnd(store.write(SessionKey::Username, "ann"));
    reportValue(SessionKey::Username);
    // Changes this process's own environment. The same store object is used again, so the test
    // covers recovery without a restart.
    qputenv("DBUS_SESSION_BUS_ADDRESS", qgetenv("LORVAN_TEST_REAL_BUS"));
    // GLib hands out the failed bus connection again for as long as its last reference
    // lives, and that reference is dropped on GLib's own schedule. Until then an attempt
    // may still fail the same way; what matters is that a later one opens the store.
    Outcome outcome = outcomeOf(store.read(SessionKey::Token));
    // At most fifty more attempts with 100 ms between them, so about five seconds of waiting
    // besides the attempts themselves. qWait keeps the event loop running meanwhile.
    for (int attempt = 0; attempt < 50 && outcome.kind != QLatin1String("success"); ++attempt) {
        QTest::qWait(100);
        outcome = outcomeOf(store.read(SessionKey::Token));
    }
    // Only the last outcome is printed, so the output stays at six lines however many attempts
    // were needed.
    report(outcome);
    return 0;
}

} // namespace

// Written out because the child mode has to be chosen before qExec sees the arguments: Qt Test
// would not know this option.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().contains("--without-secret-service"))
        return runWithoutSecretService();
    KeychainSessionStoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "KeychainSessionStoreTest.moc"
