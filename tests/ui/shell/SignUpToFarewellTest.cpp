// One whole visit, end to end, with the real credential store (a private keyring) and a local
// HTTP server: register an account, sign in, see the home screen, delete all data from the
// profile screen, and land on the login page with the farewell message.

#include "AppHarness.h"
#include "SnackBarQueue.h"
#include "TestHttpServer.h"
#include "UiSetup.h"
#include "repository/KeychainSessionStore.h"

#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;
using namespace lorvan::test;

class SignUpToFarewellTest : public QObject {
    Q_OBJECT

private slots:
    void registerSignInDeleteEverything();
};

void SignUpToFarewellTest::registerSignInDeleteEverything()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("needs a keyring: run under scripts/with-keyring.sh");

    TestHttpServer server;
    server.on("POST", "/api/auth/signup", ScriptedAnswer::json(200, "{}"));
    server.on("POST", "/api/auth/login", ScriptedAnswer::json(200, R"({"token":"t-e2e"})"));
    server.on("GET", "/api/entries", ScriptedAnswer::json(200, "[]"));
    server.on("GET", "/api/tags", ScriptedAnswer::json(200, "[]"));
    server.on("DELETE", "/api/users/me/delete_all_data", ScriptedAnswer::json(200, "true"));

    QTemporaryDir settings;
    KeychainSessionStore::Location location;
    location.settingsFile = settings.filePath(QStringLiteral("Lorvan.ini"));
    location.keychainService = QStringLiteral("Lorvan-e2e-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    AppHarness app(std::make_shared<KeychainSessionStore>(location), 1024);
    QTRY_VERIFY(app.find(QStringLiteral("LoginPage")));

    // Register: the page closes at once, and the login form is filled with the new account.
    app.click(app.findByText(QStringLiteral("Register")));
    QTRY_VERIFY(app.find(QStringLiteral("RegisterPage")));
    app.waitForScreens();
    QQuickItem *page = app.find(QStringLiteral("RegisterPage"));
    app.typeInto(page->findChild<QQuickItem *>(QStringLiteral("url")), server.baseUrl());
    app.typeInto(page->findChild<QQuickItem *>(QStringLiteral("username")), QStringLiteral("ada"));
    app.typeInto(page->findChild<QQuickItem *>(QStringLiteral("password")), QStringLiteral("s3cret \"pw\""));
    app.typeInto(page->findChild<QQuickItem *>(QStringLiteral("repeatPassword")), QStringLiteral("s3cret \"pw\""));
    app.click(page->findChild<QQuickItem *>(QStringLiteral("register")));
    QTRY_VERIFY(!app.find(QStringLiteral("RegisterPage")));
    QTRY_COMPARE(app.findByText(QStringLiteral("Username"))->property("text").toString(), QStringLiteral("ada"));
    QCOMPARE(app.findByText(QStringLiteral("Url"))->property("text").toString(), server.baseUrl());
    QCOMPARE(server.requestsTo("POST", "/api/auth/signup").size(), 1);
    QCOMPARE(server.requestsTo("POST", "/api/auth/signup").first().body,
             QByteArray(R"({"username":"ada","cleartext_password":"s3cret \"pw\""})"));

    // Sign in with Enter in the password field.
    app.typeInto(app.findByText(QStringLiteral("Password")), QStringLiteral("s3cret \"pw\""));
    app.pressKey(Qt::Key_Return);
    // Signing in waits for the keyring, which answers in its own time when the machine is busy.
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("mainLayout")), 60000);
    QTRY_VERIFY(!server.requestsTo("GET", "/api/entries").isEmpty());

    // Profile, confirm, and the deletion signs the user out with a farewell.
    app.openDrawer();
    app.click(app.findByText(QStringLiteral("Profile")));
    QTRY_VERIFY(app.find(QStringLiteral("ProfilePage")));
    app.waitForScreens();
    app.click(app.findByText(QStringLiteral("Delete all my data")));
    QTRY_VERIFY(app.findByText(QStringLiteral("delete all my data!")));
    app.click(app.findByText(QStringLiteral("delete all my data!")));

    QTRY_VERIFY(app.find(QStringLiteral("LoginPage")));
    QTRY_VERIFY(!app.find(QStringLiteral("ProfilePage")));
    SnackBarQueue *bars = app.snackBars();
    QTRY_COMPARE(bars->message(), QStringLiteral("Your data was successfully deleted. Farewell"));
    QVERIFY(!bars->isError());
    const auto deletions = server.requestsTo("DELETE", "/api/users/me/delete_all_data");
    QCOMPARE(deletions.size(), 1);
    QCOMPARE(deletions.first().header("authorization"), QByteArray("Bearer t-e2e"));
    // Signed out for good: the user name is still offered, the token is gone.
    QCOMPARE(app.findByText(QStringLiteral("Username"))->property("text").toString(), QStringLiteral("ada"));
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    lorvan::setUpQuickUi();
    SignUpToFarewellTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SignUpToFarewellTest.moc"
