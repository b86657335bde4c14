// The whole program against a real lorvan-server process and the real credential store, in
// the order a new user meets it: register, sign in, make tags and entries, filter, edit,
// delete a tag, come back after a restart (the same window made anew, then the real
// executable), sign out, and delete everything. Each step starts where the one before it
// ended, so the steps run in this order and a failed step leaves the rest failing with it.
//
// The screens are the program's own QML module, loaded the way the program loads it
// (AppHarness) with the session store the program uses; the process runs in its own private
// keyring (see CMakeLists.txt), so the store sits in its default places, as in the program.

#include "AppHarness.h"
#include "PlatformBackends.h"
#include "ServerProcess.h"
#include "SnackBarQueue.h"
#include "UiSetup.h"
#include "UserActions.h"
#include "repository/KeychainSessionStore.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQmlExtensionPlugin>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/prctl.h>

Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;
using namespace lorvan::test;

// Runs one helper step; a failure inside it ends the calling test function at once.
#define STEP(call)                                                                                                     \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

namespace {

const QString userName = QStringLiteral("ada");
const QString password = QStringLiteral("correct horse \"battery\"");
// Signing in waits for the keyring, which answers in its own time when the machine is busy;
// a slow answer is not what these steps test.
constexpr int signInWaitMs = 60000;

} // namespace

class WholeProgramTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void registerThenSignIn();
    void createTags();
    void createEntriesWithTags();
    void filterBySearchTextAndTags();
    void editAnEntry();
    void deletedTagLeavesTheEntries();
    void restartedWindowIsStillSignedIn();
    void restartedProgramIsStillSignedIn();
    void signOutKeepsTheFormFilled();
    void deleteAllDataEndsTheAccount();

private:
    // A fresh window over a fresh session store, as a new run of the program has.
    void startProgram();
    // Closes the window once the credential store has saved what it was given.
    void stopProgram();
    QString serverUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.port()); }
    int serverLogCount(const QByteArray &line) { return int(m_server.log().count(line + '\n')); }

    ServerProcess m_server;
    std::shared_ptr<KeychainSessionStore> m_store;
    std::unique_ptr<AppHarness> m_app;
    std::unique_ptr<UserActions> m_user;
    bool m_anyStepFailed = false;
};

void WholeProgramTest::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("needs a keyring: run under scripts/with-keyring.sh");
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
}

void WholeProgramTest::cleanupTestCase()
{
    stopProgram();
    m_server.stop();
    if (m_anyStepFailed)
        qInfo("The server's request log:\n%s", m_server.log().constData());
}

void WholeProgramTest::init()
{
    // A step that failed half-way through a restart leaves no window for the next one.
    if (!m_app)
        startProgram();
}

void WholeProgramTest::cleanup()
{
    m_anyStepFailed = m_anyStepFailed || QTest::currentTestFailed();
}

void WholeProgramTest::startProgram()
{
    m_store = std::make_shared<KeychainSessionStore>();
    m_app = std::make_unique<AppHarness>(m_store, 1024);
    m_user = std::make_unique<UserActions>(*m_app);
}

void WholeProgramTest::stopProgram()
{
    if (m_store)
        QTRY_COMPARE(m_store->pendingSaves(), 0);
    m_user.reset();
    m_app.reset();
    m_store.reset();
}

void WholeProgramTest::registerThenSignIn()
{
    AppHarness &app = *m_app;
    QTRY_VERIFY(app.find(QStringLiteral("LoginPage")));
    app.click(app.findByText(QStringLiteral("Register")));
    STEP(m_user->waitForScreen(QStringLiteral("RegisterPage")));
    QQuickItem *form = m_user->topScreen();
    app.typeInto(UserActions::findShown(form, QStringLiteral("url")), serverUrl());
    app.typeInto(UserActions::findShown(form, QStringLiteral("username")), userName);
    app.typeInto(UserActions::findShown(form, QStringLiteral("password")), password);
    app.typeInto(UserActions::findShown(form, QStringLiteral("repeatPassword")), password);
    app.click(UserActions::findShown(form, QStringLiteral("register")));

    // Back on the login page, filled with the new account once the server has it.
    QTRY_VERIFY(!app.find(QStringLiteral("RegisterPage")));
    QTRY_COMPARE(serverLogCount("POST /api/auth/signup 200"), 1);
    QQuickItem *login = app.find(QStringLiteral("LoginPage"));
    QTRY_COMPARE(UserActions::findShown(login, QStringLiteral("username"))->property("text").toString(), userName);
    QCOMPARE(UserActions::findShown(login, QStringLiteral("url"))->property("text").toString(), serverUrl());

    app.typeInto(UserActions::findShown(login, QStringLiteral("password")), password);
    app.pressKey(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("mainLayout")), signInWaitMs);
    QTRY_VERIFY(app.find(QStringLiteral("EntryListPage")));
    QTRY_VERIFY(app.find(QStringLiteral("EntryListPage"))->property("showsGrid").toBool());
    QCOMPARE(m_user->entryCardNames(), QStringList());
    QCOMPARE(serverLogCount("POST /api/auth/login 200"), 1);
}

void WholeProgramTest::createTags()
{
    STEP(m_user->openDestination(QStringLiteral("Tags")));
    for (const QString &name : {QStringLiteral("work"), QStringLiteral("reading"), QStringLiteral("home")})
        STEP(m_user->createTag(name));
    QTRY_COMPARE(m_user->tagCardNames(), (QStringList{"work", "reading", "home"}));
}

void WholeProgramTest::createEntriesWithTags()
{
    STEP(m_user->openDestination(QStringLiteral("Entries")));
    STEP(m_user->createEntry(QStringLiteral("Qt docs"), QStringLiteral("https://doc.qt.io/qt-6/"),
                             QStringLiteral("Reference for Quick"), {"work", "reading"}));
    STEP(m_user->createEntry(QStringLiteral("Recipes"), QStringLiteral("https://example.org/recipes"), {}, {"home"}));
    STEP(m_user->createEntry(QStringLiteral("Weekly paper"), QStringLiteral("mailto:news@example.com"),
                             QStringLiteral("A long READ on Sundays"), {"reading"}));

    QTRY_COMPARE(m_user->entryCardNames(), (QStringList{"Qt docs", "Recipes", "Weekly paper"}));
    QCOMPARE(m_user->tagCountOn(QStringLiteral("Qt docs")), 2);
    QCOMPARE(m_user->tagCountOn(QStringLiteral("Recipes")), 1);
    QCOMPARE(m_user->tagCountOn(QStringLiteral("Weekly paper")), 1);
}

void WholeProgramTest::filterBySearchTextAndTags()
{
    AppHarness &app = *m_app;
    QQuickItem *page = app.find(QStringLiteral("EntryListPage"));
    QQuickItem *search = UserActions::findShown(page, QStringLiteral("search"));

    // The text is looked for in names and notes, whatever the case; never in the URL.
    app.typeInto(search, QStringLiteral("Read"));
    QCOMPARE(search->property("text").toString(), QStringLiteral("Read"));
    QTRY_VERIFY2(m_user->entryCardNames() == QStringList{"Weekly paper"},
                 qPrintable(m_user->entryCardNames().join(", ")));
    STEP(m_user->clearAndType(search, QStringLiteral("example")));
    QTRY_COMPARE(m_user->entryCardNames(), QStringList());
    STEP(m_user->clearAndType(search, QString()));
    QTRY_COMPARE(m_user->entryCardNames().size(), 3);

    // Picked tags all have to be there.
    QQuickItem *selector = UserActions::findShown(page, QStringLiteral("tagSelector"));
    STEP(m_user->toggleTags(selector, {"reading"}));
    QTRY_COMPARE(m_user->entryCardNames(), (QStringList{"Qt docs", "Weekly paper"}));
    STEP(m_user->toggleTags(selector, {"work"}));
    QTRY_COMPARE(m_user->entryCardNames(), QStringList{"Qt docs"});
    STEP(m_user->toggleTags(selector, {"reading", "work"}));
    QTRY_COMPARE(m_user->entryCardNames().size(), 3);
}

void WholeProgramTest::editAnEntry()
{
    AppHarness &app = *m_app;
    app.click(m_user->entryCard(QStringLiteral("Recipes")));
    STEP(m_user->waitForScreen(QStringLiteral("EntryDetailPage")));
    app.click(UserActions::findShown(m_user->topScreen(), QStringLiteral("edit")));
    STEP(m_user->waitForScreen(QStringLiteral("EntryEditPage")));

    QQuickItem *form = m_user->topScreen();
    STEP(m_user->clearAndType(UserActions::findShown(form, QStringLiteral("name")), QStringLiteral("Family recipes")));
    STEP(m_user->toggleTags(UserActions::findShown(form, QStringLiteral("tags")), {"work"}));
    app.click(UserActions::findShown(form, QStringLiteral("submit")));

    // Saving closes the form and the detail page beneath it.
    STEP(m_user->waitForScreen(QStringLiteral("home")));
    QTRY_COMPARE(m_user->entryCardNames(), (QStringList{"Qt docs", "Family recipes", "Weekly paper"}));
    QCOMPARE(m_user->tagCountOn(QStringLiteral("Family recipes")), 2);

    app.click(m_user->entryCard(QStringLiteral("Family recipes")));
    STEP(m_user->waitForScreen(QStringLiteral("EntryDetailPage")));
    QQuickItem *detail = m_user->topScreen();
    QTRY_COMPARE(UserActions::findShown(detail, QStringLiteral("url"))->property("text").toString(),
                 QStringLiteral("https://example.org/recipes"));
    QStringList chips;
    for (QQuickItem *chip :
         UserActions::allShown(detail, [](QQuickItem *item) { return item->objectName() == "tagChip"; }))
        chips.append(chip->property("text").toString());
    QCOMPARE(chips, (QStringList{"home", "work"}));
    app.pressKey(Qt::Key_Escape);
    STEP(m_user->waitForScreen(QStringLiteral("home")));
}

void WholeProgramTest::deletedTagLeavesTheEntries()
{
    AppHarness &app = *m_app;
    STEP(m_user->openDestination(QStringLiteral("Tags")));
    app.click(m_user->tagCard(QStringLiteral("reading")));
    STEP(m_user->waitForScreen(QStringLiteral("TagEditPage")));
    app.click(UserActions::findShown(m_user->topScreen(), QStringLiteral("delete")));

    SnackBarQueue *bars = app.snackBars();
    QTRY_COMPARE(bars->message(), QStringLiteral("Do you want to delete Tag reading?"));
    QQuickItem *confirm = nullptr;
    // The bar's button, not the screen's own "Delete": the bar is drawn last, over the screens.
    QTRY_VERIFY((confirm = UserActions::allShown(app.window()->contentItem(), [](QQuickItem *item) {
                               return item->inherits("QQuickAbstractButton") && item->property("text") == "Delete";
                           }).value(1)));
    app.click(confirm);
    STEP(m_user->waitForScreen(QStringLiteral("home")));
    QTRY_COMPARE(m_user->tagCardNames(), (QStringList{"work", "home"}));

    STEP(m_user->openDestination(QStringLiteral("Entries")));
    QTRY_COMPARE(m_user->entryCardNames(), (QStringList{"Qt docs", "Family recipes", "Weekly paper"}));
    QTRY_COMPARE(m_user->tagCountOn(QStringLiteral("Qt docs")), 1);
    QCOMPARE(m_user->tagCountOn(QStringLiteral("Family recipes")), 2);
    QCOMPARE(m_user->tagCountOn(QStringLiteral("Weekly paper")), 0);
}

void WholeProgramTest::restartedWindowIsStillSignedIn()
{
    STEP(stopProgram());
    startProgram();
    QTRY_VERIFY_WITH_TIMEOUT(m_app->find(QStringLiteral("mainLayout")), signInWaitMs);
    QTRY_COMPARE(m_user->entryCardNames(), (QStringList{"Qt docs", "Family recipes", "Weekly paper"}));
    QCOMPARE(m_user->tagCountOn(QStringLiteral("Qt docs")), 1);
    STEP(m_user->openDestination(QStringLiteral("Tags")));
    QTRY_COMPARE(m_user->tagCardNames(), (QStringList{"work", "home"}));
}

void WholeProgramTest::restartedProgramIsStillSignedIn()
{
    // The real executable finds the session in the same keyring and preferences file. It shows
    // nothing a test can read, so the server's request log tells what it did: both lists were
    // loaded with a token the server accepts.
    STEP(stopProgram());
    const int entryLoads = serverLogCount("GET /api/entries 200");
    const int tagLoads = serverLogCount("GET /api/tags 200");
    QProcess program;
    program.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LORVAN_PROGRAM_PATH), {});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(serverLogCount("GET /api/tags 200") > tagLoads, 60000);
    QTRY_VERIFY(serverLogCount("GET /api/entries 200") > entryLoads);
    QCOMPARE(program.state(), QProcess::Running);
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    QVERIFY(!m_server.log().contains(" 401\n"));
    startProgram();
}

void WholeProgramTest::signOutKeepsTheFormFilled()
{
    AppHarness &app = *m_app;
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("mainLayout")), signInWaitMs);
    app.click(app.findByText(QStringLiteral("Logout")));
    QTRY_VERIFY(app.find(QStringLiteral("LoginPage")));
    QQuickItem *login = app.find(QStringLiteral("LoginPage"));
    QTRY_COMPARE(UserActions::findShown(login, QStringLiteral("username"))->property("text").toString(), userName);
    QCOMPARE(UserActions::findShown(login, QStringLiteral("url"))->property("text").toString(), serverUrl());
    QCOMPARE(UserActions::findShown(login, QStringLiteral("password"))->property("text").toString(), QString());

    // Signed out for good: a new run starts on the login page, with the same values.
    STEP(stopProgram());
    startProgram();
    QTRY_VERIFY(m_app->find(QStringLiteral("LoginPage")));
    login = m_app->find(QStringLiteral("LoginPage"));
    QTRY_COMPARE(UserActions::findShown(login, QStringLiteral("username"))->property("text").toString(), userName);
    QVERIFY(!m_app->find(QStringLiteral("mainLayout")));
}

void WholeProgramTest::deleteAllDataEndsTheAccount()
{
    AppHarness &app = *m_app;
    QQuickItem *login = app.find(QStringLiteral("LoginPage"));
    QTRY_COMPARE(UserActions::findShown(login, QStringLiteral("url"))->property("text").toString(), serverUrl());
    app.typeInto(UserActions::findShown(login, QStringLiteral("password")), password);
    app.pressKey(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("mainLayout")), signInWaitMs);
    QTRY_COMPARE(m_user->entryCardNames().size(), 3);

    STEP(app.openDrawer());
    app.click(app.findByText(QStringLiteral("Profile")));
    STEP(m_user->waitForScreen(QStringLiteral("ProfilePage")));
    app.click(app.findByText(QStringLiteral("Delete all my data")));
    QTRY_VERIFY(app.findByText(QStringLiteral("delete all my data!")));
    app.click(app.findByText(QStringLiteral("delete all my data!")));
    QTRY_VERIFY(app.find(QStringLiteral("LoginPage")));
    QTRY_VERIFY(!app.find(QStringLiteral("ProfilePage")));
    SnackBarQueue *bars = app.snackBars();
    QTRY_COMPARE(bars->message(), QStringLiteral("Your data was successfully deleted. Farewell"));
    QCOMPARE(serverLogCount("DELETE /api/users/me/delete_all_data 200"), 1);

    // The account is gone: the same sign-in is refused.
    bars->dismiss();
    login = app.find(QStringLiteral("LoginPage"));
    QTRY_COMPARE(UserActions::findShown(login, QStringLiteral("url"))->property("text").toString(), serverUrl());
    app.typeInto(UserActions::findShown(login, QStringLiteral("password")), password);
    app.pressKey(Qt::Key_Return);
    QTRY_VERIFY(bars->isShowing() && bars->isError());
    QVERIFY2(bars->message().startsWith(QLatin1String("Exception: ")), qPrintable(bars->message()));
    QVERIFY2(bars->message().contains(QLatin1String("wrong user name or password")), qPrintable(bars->message()));
    QVERIFY(!app.find(QStringLiteral("mainLayout")));
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    lorvan::installPlatformBackends();
    QGuiApplication app(argc, argv);
    lorvan::setUpQuickUi();
    WholeProgramTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WholeProgramTest.moc"
