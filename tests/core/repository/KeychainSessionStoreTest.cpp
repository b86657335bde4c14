// Runs against a real Secret Service: start it through scripts/with-keyring.sh.
#include "repository/ApiRepository.h"
#include "repository/KeychainSessionStore.h"

#include "Outcome.h"

#include <QCoreApplication>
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
    return {folder.filePath("Lorvan.ini"), "Lorvan-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces)};
}

void waitForSaving(KeychainSessionStore &store)
{
    if (store.pendingSaves() == 0)
        return;
    QSignalSpy settled(&store, &KeychainSessionStore::savesSettled);
    QVERIFY(settled.wait(20000));
}

std::optional<QString> readNow(KeychainSessionStore &store, SessionKey key)
{
    return runToEnd(store.read(key));
}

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
};

void KeychainSessionStoreTest::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QFAIL("No D-Bus session: run this test through scripts/with-keyring.sh");
}

void KeychainSessionStoreTest::valuesAreVisibleAtOnceAndSurviveARestart()
{
    QTemporaryDir folder;
    const auto location = freshLocation(folder);
    {
        auto store = std::make_shared<KeychainSessionStore>(location);
        ApiRepository repository(store, nullptr);
        QCOMPARE(runToEnd(repository.hasToken()), false);

        runToEnd(store->write(SessionKey::Token, "tok-\xc3\xa9"));
        runToEnd(store->write(SessionKey::Username, ""));
        runToEnd(store->write(SessionKey::Url, "http://server.example/links/"));

        // Visible before anything reached the disk or the keyring.
        QVERIFY(store->pendingSaves() > 0);
        QCOMPARE(runToEnd(repository.hasToken()), true);
        QCOMPARE(runToEnd(repository.getToken()), std::optional<QString>(QString::fromUtf8("tok-é")));
        QCOMPARE(runToEnd(repository.getPresavedUsername()), std::optional<QString>(""));
        QCOMPARE(runToEnd(repository.getPresavedUrl()), std::optional<QString>("http://server.example/links/"));
        waitForSaving(*store);
    }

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
    QSignalSpy openings(store.get(), &KeychainSessionStore::openingFinished);
    // All three start before the first opening has finished.
    auto token = repository.getToken();
    auto url = repository.getPresavedUrl();
    auto signedIn = repository.hasToken();

    QCOMPARE(runToEnd(std::move(signedIn)), true);
    QCOMPARE(runToEnd(std::move(url)), std::optional<QString>("http://a.example"));
    QCOMPARE(runToEnd(std::move(token)), std::optional<QString>("shared"));
    QCOMPARE(openings.count(), 1);
    QCOMPARE(openings.first().at(0).toBool(), true);

    runToEnd(repository.getPresavedUsername());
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
        runToEnd(repository.logout());
        QCOMPARE(runToEnd(repository.hasToken()), false);
        QCOMPARE(runToEnd(repository.getPresavedUsername()), std::optional<QString>("ann"));
        QCOMPARE(runToEnd(repository.getPresavedUrl()), std::optional<QString>("http://a.example/"));
        waitForSaving(*store);
    }

    KeychainSessionStore restarted(location);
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
    QVERIFY2(written.contains("ann") && written.contains("http://a.example"), written.constData());
    QVERIFY2(!written.contains("very-secret-token"), written.constData());
    QVERIFY2(!written.contains("token"), written.constData());
}

void KeychainSessionStoreTest::aTokenLeftInThePreferencesFileIsIgnored()
{
    QTemporaryDir folder;
    const auto location = freshLocation(folder);
    QFile file(location.settingsFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[General]\ntoken=left-behind\nurl=http://old.example\n");
    file.close();

    KeychainSessionStore store(location);
    QCOMPARE(readNow(store, SessionKey::Token), none);
    QCOMPARE(readNow(store, SessionKey::Url), std::optional<QString>("http://old.example"));
}

void KeychainSessionStoreTest::keepsItsPreferencesInTheUsersConfigFolder()
{
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + "/.config");
    QCOMPARE(KeychainSessionStore().settingsFileName(), configHome + "/Lorvan/Lorvan.ini");
}

void KeychainSessionStoreTest::failsClearlyWithoutASecretServiceAndTriesAgain()
{
    // A child process of this same program, whose D-Bus address leads nowhere at first.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LORVAN_TEST_REAL_BUS", environment.value("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lorvan-test-bus");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {"--without-secret-service"});
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    QCOMPARE(child.exitCode(), 0);

    const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    for (int attempt = 0; attempt < 2; ++attempt) {
        QVERIFY2(lines.at(attempt).startsWith("StoreError|The secure credential store is not available: "), qPrintable(lines.at(attempt)));
        QVERIFY2(lines.at(attempt).size() > int(strlen("StoreError|The secure credential store is not available: ")), qPrintable(output));
    }
    // Once the bus is back, the next operation opens the store.
    QCOMPARE(lines.at(2), QString("success|"));
}

namespace {

// The child side of failsClearlyWithoutASecretServiceAndTriesAgain.
int runWithoutSecretService()
{
    QTemporaryDir folder;
    KeychainSessionStore store(freshLocation(folder));
    const auto report = [](const Outcome &outcome) {
        std::printf("%s|%s\n", qPrintable(outcome.kind), qPrintable(outcome.text));
        std::fflush(stdout);
    };
    report(outcomeOf(store.read(SessionKey::Token)));
    report(outcomeOf(store.write(SessionKey::Url, "http://a.example")));
    qputenv("DBUS_SESSION_BUS_ADDRESS", qgetenv("LORVAN_TEST_REAL_BUS"));
    // GLib hands out the failed bus connection again for as long as its last reference
    // lives, and that reference is dropped on GLib's own schedule. Until then an attempt
    // may still fail the same way; what matters is that a later one opens the store.
    Outcome outcome = outcomeOf(store.read(SessionKey::Token));
    for (int attempt = 0; attempt < 50 && outcome.kind != QLatin1String("success"); ++attempt) {
        QTest::qWait(100);
        outcome = outcomeOf(store.read(SessionKey::Token));
    }
    report(outcome);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().contains("--without-secret-service"))
        return runWithoutSecretService();
    KeychainSessionStoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "KeychainSessionStoreTest.moc"
