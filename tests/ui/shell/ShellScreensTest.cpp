// The home layouts, the drawer, the profile screen and the sign-in screens, driven as a user
// would: clicks, typing and keys in an offscreen window, checking what shows and which events
// reach the containers. A local HTTP server stands in for the collection server.

#include "AppHarness.h"
#include "SnackBarQueue.h"
#include "ItemTree.h"
#include "WindowPlacement.h"
#include "TestHttpServer.h"
#include "bloc/authentication/AuthenticationBloc.h"
#include "repository/MemorySessionStore.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QScreen>
#include <QQmlExtensionPlugin>
#include <QSignalSpy>
#include <QTest>

#include "UiSetup.h"

// Runs the whole QML interface inside the test process and checks it from outside. Each test
// builds an AppHarness over a session store, finds items by object name or text, sends input, then
// compares the texts shown, the snack bar queue and the recorded event names. The store decides
// the start: with a valid token the main layout appears, otherwise the login page stays. Changes
// that arrive through animation or the network are awaited with the QTRY macros, while plain
// comparisons state what must already hold. Tests often clear the event list first, so that it
// holds just what the next step caused.
Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;
using namespace lorvan::test;

namespace {

// These two widths lie on either side of the 640 limit, so tests that run with both cover the tab
// bar layout and the rail layout.
constexpr int narrow = 400;
constexpr int wide = 1024;

QString errorOf(QQuickItem *field)
{
    return field->property("errorText").toString();
}

// The search starts at the page because the login and register pages share object names such as
// "url", and the login page is still there beneath the register page. Gives null when the page has
// no such item.
QQuickItem *fieldOf(QQuickItem *page, const QString &objectName)
{
    return page->findChild<QQuickItem *>(objectName);
}

// Opens the register page over the login page and waits until it has slid in.
QQuickItem *openRegisterPage(AppHarness &app)
{
    app.click(app.findByText(QStringLiteral("Register")));
    // The QTRY macros return without a value on failure, so they cannot be used in a function that
    // returns a pointer. Null reports the timeout instead, and callers verify it.
    if (!QTest::qWaitFor([&app] { return app.find(QStringLiteral("RegisterPage")) != nullptr; }))
        return nullptr;
    app.waitForScreens();
    return app.find(QStringLiteral("RegisterPage"));
}

} // namespace

class ShellScreensTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void homeLayoutFollowsWindowWidth_data();
    void homeLayoutFollowsWindowWidth();
    void crossingTheBreakpointSwapsLayoutsWithoutEvents();
    void signInRefreshesEntriesThenTags();
    void signedOutStartSendsNoRefresh();
    void signOutSendsLogoutThenLoginLoad_data();
    void signOutSendsLogoutThenLoginLoad();
    void selectedPageAcrossSignOutAndIn_data();
    void selectedPageAcrossSignOutAndIn();

    void loginValidatesOnlyOnSubmit();
    void loginKeyboardOrderAndEnter();
    void equalLoginFailuresGiveTwoSnackBars();
    void registerChecksPasswordsThenSendsAndCloses();
    void escapeClosesRegisterWithoutSending();
    void registrationFailingAtOnceShowsOneSnackBar_data();
    void registrationFailingAtOnceShowsOneSnackBar();
    void everyFieldIsNamedByItsLabel();
    void signInFormsAreCentredInTheBody_data();
    void signInFormsAreCentredInTheBody();
    void firstWindowFitsTheScreenAndIsCentred();

    void snackBarIsAnAlertAndSwipesAway();
    void drawerStaysOpenAfterProfile();
    void drawerHeadingsAreNotItems_data();
    void drawerHeadingsAreNotItems();
    void deletionConfirmationLeavesWithTheProfileScreen();
    void failedDeletionKeepsUserOnProfile();
    void deletionFinishedAfterLeavingProfileStillSaysFarewell();

private:
    // Made anew for each test run, so scripted answers, held requests and the request log never
    // carry over to the next one.
    std::unique_ptr<TestHttpServer> m_server;
};

// Runs before each test function and before each row of its data table. The two lists are answered
// as empty, which lets a signed-in start finish its refresh; a test adds the further routes it
// needs.
void ShellScreensTest::init()
{
    m_server = std::make_unique<TestHttpServer>();
    m_server->on("GET", "/api/entries", ScriptedAnswer::json(200, "[]"));
    m_server->on("GET", "/api/tags", ScriptedAnswer::json(200, "[]"));
}

// The harness is a local variable of the test, so it is already gone when the server is taken down
// here.
void ShellScreensTest::cleanup()
{
    m_server.reset();
}

void ShellScreensTest::homeLayoutFollowsWindowWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("layout");
    QTest::newRow("narrow") << 400 << "HomePageMobile";
    // The limit itself still belongs to the small layout; 641 is the first whole width that gets
    // the large one.
    QTest::newRow("exactly 640") << 640 << "HomePageMobile";
    QTest::newRow("641") << 641 << "HomePageTablet";
    QTest::newRow("wide") << 1024 << "HomePageTablet";
}

void ShellScreensTest::homeLayoutFollowsWindowWidth()
{
    QFETCH(int, width);
    QFETCH(QString, layout);
    // An empty store means nobody is signed in, so the login page must appear inside whichever
    // layout the width picks.
    AppHarness app(std::make_shared<MemorySessionStore>(), width);
    QVERIFY(app.find(layout));
    QVERIFY(app.find(QStringLiteral("LoginPage")));
    QCOMPARE(app.window()->title(), QStringLiteral("Lorvan"));
}

void ShellScreensTest::crossingTheBreakpointSwapsLayoutsWithoutEvents()
{
    // 600 and the later 700 lie on opposite sides of 640, so the resize forces one swap of
    // layouts.
    AppHarness app(signedInStore(m_server->baseUrl()), 600);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    QVERIFY(app.find(QStringLiteral("HomePageMobile")));
    // Kept for the comparison at the end: the same bloc must serve both layouts. A new one would
    // have to work out the signed-in state again.
    const auto authentication = app.registry().get<AuthenticationBloc>();
    // Drops the refresh events of the start, so that the list shows only what the resize sends.
    app.events().clear();

    app.window()->setWidth(700);
    QTRY_VERIFY(app.find(QStringLiteral("HomePageTablet")));
    QVERIFY(app.find(QStringLiteral("mainLayout")));
    QCOMPARE(app.find(QStringLiteral("rail"))->property("currentIndex").toInt(), 0);
    QCOMPARE(app.events(), QStringList());
    QCOMPARE(app.registry().get<AuthenticationBloc>(), authentication);
}

void ShellScreensTest::signInRefreshesEntriesThenTags()
{
    AppHarness app(signedInStore(m_server->baseUrl()), narrow);
    QVERIFY(app.find(QStringLiteral("LoginPage"))); // until the stored token is checked
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    // The list comparison also fixes the order and rules out further events. The extra parentheses
    // keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(app.events(), (QStringList{"EntriesEventRefresh", "TagEventRefresh"}));
}

void ShellScreensTest::signedOutStartSendsNoRefresh()
{
    auto store = std::make_shared<MemorySessionStore>();
    // An address without a token: enough to fill in the form, not enough to sign in.
    store->setValue(SessionKey::Url, QStringLiteral("http://example.invalid"));
    AppHarness app(store, wide);
    // Waiting for the stored address to appear makes sure that the start has read the store.
    // Checking the empty event list earlier would prove little.
    QTRY_COMPARE(app.findByText(QStringLiteral("Url"))->property("text").toString(),
                 QStringLiteral("http://example.invalid"));
    QCOMPARE(app.events(), QStringList());
    QVERIFY(!app.find(QStringLiteral("mainLayout")));
}

void ShellScreensTest::signOutSendsLogoutThenLoginLoad_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("fromDrawer");
    QTest::newRow("narrow, app bar") << narrow << false;
    QTest::newRow("wide, app bar") << wide << false;
    QTest::newRow("narrow, drawer") << narrow << true;
    QTest::newRow("wide, drawer") << wide << true;
}

// Signing out must send the same two events from either place and in either layout, so the four
// rows share one body.
void ShellScreensTest::signOutSendsLogoutThenLoginLoad()
{
    QFETCH(int, width);
    QFETCH(bool, fromDrawer);
    AppHarness app(signedInStore(m_server->baseUrl()), width);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.events().clear();

    if (fromDrawer) {
        app.openDrawer();
        // The app bar has a "Logout" of its own, so the text alone would be ambiguous. Asking for
        // an item delegate picks the entry in the drawer.
        app.click(app.findVisible([](QQuickItem *item) {
            return item->inherits("QQuickItemDelegate") && item->property("text").toString() == "Logout";
        }));
    } else {
        app.click(app.findByText(QStringLiteral("Logout")));
    }
    // Compared without waiting: both events must be recorded by the time the click returns. Logout
    // has to come first, as the form is then loaded from what is left in the store.
    QCOMPARE(app.events(), (QStringList{"AuthenticationBlocEventLogout", "LoginLoadInitialData"}));
    QTRY_VERIFY(app.find(QStringLiteral("LoginPage")));
    QVERIFY(!app.find(QStringLiteral("mainLayout")));
    // Pre-filled again from the stored values; the token is gone.
    QTRY_COMPARE(app.findByText(QStringLiteral("Username"))->property("text").toString(), QStringLiteral("ada"));
}

void ShellScreensTest::selectedPageAcrossSignOutAndIn_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("afterSignIn");
    QTest::newRow("wide keeps Tags") << wide << "Tags";
    QTest::newRow("narrow starts at Entries") << narrow << "Entries";
}

// The page chosen before signing out survives in the wide layout, while the narrow one starts over
// at its first tab.
void ShellScreensTest::selectedPageAcrossSignOutAndIn()
{
    QFETCH(int, width);
    QFETCH(QString, afterSignIn);
    // Kept in a variable because the test later writes a new token into the store the app is
    // using.
    auto store = signedInStore(m_server->baseUrl());
    AppHarness app(store, width);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();

    // Looks its items up on each call, since signing out removes the main layout and signing in
    // builds another. The wide layout names its page directly; the narrow one gives only a tab
    // index, where 0 is Entries and anything else is read as Tags.
    const auto selectedTitle = [&app, width]() -> QString {
        if (width > 640)
            return app.find(QStringLiteral("selectedPage"))->property("title").toString();
        const int index = app.find(QStringLiteral("tabs"))->property("currentIndex").toInt();
        return index == 0 ? QStringLiteral("Entries") : QStringLiteral("Tags");
    };
    // The "Tags" tab of the tab bar, or the "Tags" destination of the rail.
    QQuickItem *selector = app.find(width > 640 ? QStringLiteral("rail") : QStringLiteral("tabs"));
    // The word "Tags" may also be shown elsewhere, so the match must be a button within the chosen
    // selector.
    app.click(app.findVisible([selector](QQuickItem *item) {
        return item->inherits("QQuickAbstractButton") && item->property("text").toString() == "Tags"
            && isSameOrInside(item, selector);
    }));
    QTRY_COMPARE(selectedTitle(), QStringLiteral("Tags"));

    app.click(app.findByText(QStringLiteral("Logout")));
    QTRY_VERIFY(app.find(QStringLiteral("LoginPage")));

    // Signs in without the form: logging out removed the token, so a new one is stored before the
    // login event asks the bloc to look for it. In the reverse order the bloc could find no token.
    store->setValue(SessionKey::Token, QStringLiteral("token-2"));
    app.registry().get<AuthenticationBloc>()->add(AuthenticationBlocEventLogin{});
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    QCOMPARE(selectedTitle(), afterSignIn);
}

void ShellScreensTest::loginValidatesOnlyOnSubmit()
{
    AppHarness app(std::make_shared<MemorySessionStore>(), wide);
    QQuickItem *url = app.findByText(QStringLiteral("Url"));
    QQuickItem *username = app.findByText(QStringLiteral("Username"));
    QQuickItem *password = app.findByText(QStringLiteral("Password"));

    // Typing a letter and deleting it leaves a field that was edited and is empty again, the case
    // in which checking while typing would show an error.
    app.typeInto(username, QStringLiteral("x"));
    app.pressKey(Qt::Key_Backspace);
    QCOMPARE(errorOf(username), QString()); // nothing is checked while typing

    app.click(app.findByText(QStringLiteral("Login")));
    // The address may stay empty: it gets no error here, and the later submit goes through without
    // it.
    QCOMPARE(errorOf(url), QString());
    QCOMPARE(errorOf(username), QStringLiteral("Please enter some text"));
    QCOMPARE(errorOf(password), QStringLiteral("Please enter some text"));
    // The property alone does not prove that the user sees the message, so a visible item must
    // carry it too.
    QVERIFY(app.findVisible(
        [](QQuickItem *item) { return item->property("text").toString() == "Please enter some text"; }));
    // A form with errors must stop before anything is sent.
    QCOMPARE(app.events(), QStringList());

    // A single blank passes and is sent as typed.
    app.typeInto(username, QStringLiteral(" "));
    app.typeInto(password, QStringLiteral("secret"));
    app.click(app.findByText(QStringLiteral("Login")));
    QCOMPARE(errorOf(username), QString());
    QCOMPARE(errorOf(password), QString());
    // The three spaces are the separator after the colon, the typed blank and the space before the
    // brace, so the blank was not trimmed. The password is not part of the event's text. value(0)
    // gives an empty string for an empty list, which turns a missing event into a failed
    // comparison.
    QCOMPARE(app.events().value(0), QStringLiteral("LoginButtonPressed {url: , username:   }"));
    QCOMPARE(app.events().filter(QStringLiteral("LoginButtonPressed")).size(), 1);
}

void ShellScreensTest::loginKeyboardOrderAndEnter()
{
    AppHarness app(std::make_shared<MemorySessionStore>(), narrow);
    // Focus lies on an inner item, such as the text input inside a field, so the search climbs
    // through the parents until it meets a form field or a button. Returns an empty string when
    // nothing suitable has focus.
    const auto focusedLabel = [&app]() -> QString {
        for (QQuickItem *item = app.activeFocusItem(); item; item = item->parentItem()) {
            if (item->property("isFormField").toBool())
                return item->property("label").toString();
            if (item->inherits("QQuickAbstractButton"))
                return item->property("text").toString();
        }
        return {};
    };
    // The first field takes the focus without a click. Tab is counted from here, so the wait must
    // come before the loop.
    QTRY_COMPARE(focusedLabel(), QStringLiteral("Url"));
    const QStringList order{"Username", "Password", "Login", "Register"};
    for (const QString &expected : order) {
        app.pressKey(Qt::Key_Tab);
        QCOMPARE(focusedLabel(), expected);
    }

    app.typeInto(app.findByText(QStringLiteral("Url")), m_server->baseUrl());
    app.typeInto(app.findByText(QStringLiteral("Username")), QStringLiteral("ada"));
    // Password is filled last and so keeps the focus: Return is pressed there, not on the Login
    // button.
    app.typeInto(app.findByText(QStringLiteral("Password")), QStringLiteral("pw"));
    app.events().clear();
    app.pressKey(Qt::Key_Return);
    // One key press must give one event; a field and a button both reacting to Return would give
    // two.
    QCOMPARE(app.events().size(), 1);
    QVERIFY(app.events().first().startsWith(QStringLiteral("LoginButtonPressed {url: ") + m_server->baseUrl()));
}

void ShellScreensTest::equalLoginFailuresGiveTwoSnackBars()
{
    // The body is a JSON string, and the snack bar shows its content after "Exception: ".
    m_server->on("POST", "/api/auth/login", ScriptedAnswer::json(401, "\"wrong password\""));
    AppHarness app(std::make_shared<MemorySessionStore>(), wide);
    SnackBarQueue *bars = app.snackBars();
    app.typeInto(app.findByText(QStringLiteral("Url")), m_server->baseUrl());
    app.typeInto(app.findByText(QStringLiteral("Username")), QStringLiteral("ada"));
    app.typeInto(app.findByText(QStringLiteral("Password")), QStringLiteral("nope"));

    app.click(app.findByText(QStringLiteral("Login")));
    QTRY_VERIFY(bars->isShowing());
    QCOMPARE(bars->message(), QStringLiteral("Exception: wrong password"));
    QVERIFY(bars->isError());
    // The failed attempt put back the stored values: none, so Url and Username are empty.
    QTRY_COMPARE(app.findByText(QStringLiteral("Url"))->property("text").toString(), QString());
    // Only the stored values are put back. The password is not among them, so what was typed
    // stays.
    QCOMPARE(app.findByText(QStringLiteral("Password"))->property("text").toString(), QStringLiteral("nope"));

    // The first failure emptied these two fields, so they are typed again. The password is still
    // there, which makes the second attempt equal to the first.
    app.typeInto(app.findByText(QStringLiteral("Url")), m_server->baseUrl());
    app.typeInto(app.findByText(QStringLiteral("Username")), QStringLiteral("ada"));
    app.click(app.findByText(QStringLiteral("Login")));
    // The first bar is still showing, so the second has to wait. A count of 0 would mean that the
    // equal message was dropped.
    QTRY_COMPARE(bars->waitingCount(), 1);
    // Both bars carry the same text, so only the serial number can tell that dismissing the first
    // brought up another one.
    const int first = bars->serial();
    bars->dismiss();
    QCOMPARE(bars->serial(), first + 1);
    QCOMPARE(bars->message(), QStringLiteral("Exception: wrong password"));
}

void ShellScreensTest::registerChecksPasswordsThenSendsAndCloses()
{
    auto store = std::make_shared<MemorySessionStore>();
    // Address and user name without a token: the app starts signed out, but with a filled form.
    store->setValue(SessionKey::Url, m_server->baseUrl());
    store->setValue(SessionKey::Username, QStringLiteral("ada"));
    AppHarness app(store, narrow);
    // The register page is opened only after the login form has its values, because it is expected
    // to start with the same ones.
    QTRY_COMPARE(app.findByText(QStringLiteral("Username"))->property("text").toString(), QStringLiteral("ada"));

    app.click(app.findByText(QStringLiteral("Register")));
    QTRY_VERIFY(app.find(QStringLiteral("RegisterPage")));
    app.waitForScreens();
    QQuickItem *page = app.find(QStringLiteral("RegisterPage"));
    // Looks inside the register page only, as the login page below has fields with the same object
    // names.
    const auto field = [page](const char *name) { return page->findChild<QQuickItem *>(QLatin1String(name)); };
    QCOMPARE(field("url")->property("text").toString(), m_server->baseUrl());
    QCOMPARE(field("username")->property("text").toString(), QStringLiteral("ada"));
    QTRY_VERIFY(field("url")->hasActiveFocus());

    app.events().clear();
    // Address and user name are already filled, so only the two password fields have something to
    // report.
    app.click(field("register"));
    QCOMPARE(errorOf(field("password")), QStringLiteral("Please enter some text"));
    QCOMPARE(errorOf(field("repeatPassword")), QStringLiteral("Please enter some text"));

    app.typeInto(field("password"), QStringLiteral("pw"));
    // Both fields now have text and pass the first check, but the trailing blank makes them
    // differ. That is reported in a snack bar, not at a field.
    app.typeInto(field("repeatPassword"), QStringLiteral("pw "));
    app.click(field("register"));
    SnackBarQueue *bars = app.snackBars();
    // No waiting here: the passwords are compared in the app, without a request.
    QVERIFY(bars->isShowing());
    QCOMPARE(bars->message(), QStringLiteral("the passwords do not match"));
    QVERIFY(bars->isError());
    QCOMPARE(app.events(), QStringList());
    QVERIFY(app.find(QStringLiteral("RegisterPage")));

    // Typing nothing only moves the focus and keeps the text, so the Backspace that follows turns
    // "pw " into "pw" and the passwords match.
    app.typeInto(field("repeatPassword"), QString());
    app.pressKey(Qt::Key_Backspace);
    app.pressKey(Qt::Key_Return); // Enter in a field presses Register
    // The passwords do not appear in the event's text. The list has one entry, so the earlier
    // refused attempts sent nothing.
    QCOMPARE(app.events(),
             QStringList{"LoginRegisterButtonPressed {url: " + m_server->baseUrl() + ", username: ada }"});
    QTRY_VERIFY(!app.find(QStringLiteral("RegisterPage")));
    QVERIFY(app.find(QStringLiteral("LoginPage")));
}

// Leaving by the keyboard must have no effect beyond closing the page.
void ShellScreensTest::escapeClosesRegisterWithoutSending()
{
    AppHarness app(std::make_shared<MemorySessionStore>(), wide);
    app.click(app.findByText(QStringLiteral("Register")));
    QTRY_VERIFY(app.find(QStringLiteral("RegisterPage")));
    app.waitForScreens();
    QCOMPARE(app.findByText(QStringLiteral("Back"))->property("toolTip").toString(), QStringLiteral("Back"));
    app.events().clear();
    app.pressKey(Qt::Key_Escape);
    QTRY_VERIFY(!app.find(QStringLiteral("RegisterPage")));
    // Checked after the page is gone, so that an event sent while closing would be seen as well.
    QCOMPARE(app.events(), QStringList());
}

// Neither row needs the test server: one has no address to send to, the other names a local port
// where a refusal is expected. Both fail so early that the register page may still be on its way
// out.
void ShellScreensTest::registrationFailingAtOnceShowsOneSnackBar_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("empty url") << QString();
    QTest::newRow("refused connection") << QStringLiteral("http://127.0.0.1:1");
}

void ShellScreensTest::registrationFailingAtOnceShowsOneSnackBar()
{
    QFETCH(QString, url);
    AppHarness app(std::make_shared<MemorySessionStore>(), wide);
    QQuickItem *page = openRegisterPage(app);
    QVERIFY(page);
    // For the empty row the field is left untouched rather than typed into.
    if (!url.isEmpty())
        app.typeInto(fieldOf(page, "url"), url);
    app.typeInto(fieldOf(page, "username"), QStringLiteral("ada"));
    app.typeInto(fieldOf(page, "password"), QStringLiteral("pw"));
    app.typeInto(fieldOf(page, "repeatPassword"), QStringLiteral("pw"));
    SnackBarQueue *bars = app.snackBars();
    // The serial grows with each bar shown, so the difference at the end counts the bars even if
    // one has replaced another.
    const int serialBefore = bars->serial();

    app.click(fieldOf(page, "register"));
    QTRY_VERIFY(bars->isShowing());
    QVERIFY(bars->isError());
    QVERIFY(!bars->message().isEmpty());
    // The failure came while the page was still sliding out: only the login page shows it.
    QTRY_VERIFY(!app.find(QStringLiteral("RegisterPage")));
    app.waitForScreens();
    // Two checks are needed: a second bar could still be waiting, seen in the count, or could
    // already have taken the first one's place, seen in the serial. With one bar the values are 0
    // and serialBefore + 1.
    QCOMPARE(bars->waitingCount(), 0);
    QCOMPARE(bars->serial(), serialBefore + 1);
}

void ShellScreensTest::everyFieldIsNamedByItsLabel()
{
    AppHarness app(std::make_shared<MemorySessionStore>(), wide);
    // A failed check inside the lambda returns from the lambda only; the test goes on but is still
    // recorded as failed.
    const auto checkNames = [](QQuickItem *page, const QList<std::pair<const char *, QString>> &fields) {
        for (const auto &[objectName, label] : fields) {
            QQuickItem *field = fieldOf(page, objectName);
            QVERIFY2(field, objectName);
            // The field is a wrapper around the text input. The input takes the focus, so it is
            // the one that a screen reader announces and that must carry the label.
            auto *input = field->property("input").value<QQuickItem *>();
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(input);
            QVERIFY2(face, objectName);
            QCOMPARE(face->role(), QAccessible::EditableText);
            QCOMPARE(face->text(QAccessible::Name), label);
            // The password state is expected exactly where the label contains "Password". This
            // covers "Repeat Password" and also demands that the address and the user name are not
            // marked.
            QCOMPARE(face->state().passwordEdit, label.contains(QStringLiteral("Password")));
        }
    };
    QQuickItem *login = app.find(QStringLiteral("LoginPage"));
    checkNames(login, {{"url", "Url"}, {"username", "Username"}, {"password", "Password"}});
    // The name is the label; what was typed stays masked for the screen reader too.
    app.typeInto(fieldOf(login, "password"), QStringLiteral("sesame"));
    QAccessibleInterface *password
        = QAccessible::queryAccessibleInterface(fieldOf(login, "password")->property("input").value<QQuickItem *>());
    QCOMPARE(password->text(QAccessible::Name), QStringLiteral("Password"));
    // "sesame" has six letters, so six bullets (U+2022) are expected: the length shows, the
    // letters do not.
    QCOMPARE(password->text(QAccessible::Value), QString(6, QChar(0x2022)));
    // The text interface is a second way to read the content, so it must be masked as well.
    QCOMPARE(password->textInterface()->text(0, password->textInterface()->characterCount()),
             QString(6, QChar(0x2022)));
    QQuickItem *page = openRegisterPage(app);
    QVERIFY(page);
    checkNames(
        page,
        {{"url", "Url"}, {"username", "Username"}, {"password", "Password"}, {"repeatPassword", "Repeat Password"}});
}

void ShellScreensTest::signInFormsAreCentredInTheBody_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("narrow") << narrow << 720;
    QTest::newRow("wide and tall") << wide << 900;
}

// Runs at two window sizes, as centring has to hold for whatever room the body has left.
void ShellScreensTest::signInFormsAreCentredInTheBody()
{
    QFETCH(int, width);
    QFETCH(int, height);
    AppHarness app(std::make_shared<MemorySessionStore>(), width);
    // The harness takes only a width, so the height is set afterwards, and the layout may need a
    // moment to follow.
    app.window()->setHeight(height);
    const auto checkCentred = [](QQuickItem *page) {
        // The form is the column that holds the Url field; the body is the scrolling area.
        QQuickItem *form = fieldOf(page, "url")->parentItem();
        QQuickItem *body = form->parentItem()->parentItem();
        // The middle of the form is translated into the body's coordinates. A form 300 high that
        // starts at 150 in a body 600 high has its middle at 150 + 150 = 300, which is half of
        // 600. This check retries until the new height has been laid out; the horizontal one
        // follows it and compares at once.
        QTRY_COMPARE(form->mapToItem(body, QPointF(0, form->height() / 2)).y(), body->height() / 2);
        QCOMPARE(form->mapToItem(body, QPointF(form->width() / 2, 0)).x(), body->width() / 2);
    };
    checkCentred(app.find(QStringLiteral("LoginPage")));
    QQuickItem *page = openRegisterPage(app);
    QVERIFY(page);
    checkCentred(page);
}

void ShellScreensTest::firstWindowFitsTheScreenAndIsCentred()
{
    AppHarness app(std::make_shared<MemorySessionStore>(), wide);
    // The harness resizes its window; a fresh one shows where the program's window opens.
    QQmlApplicationEngine engine;
    // A local resource is loaded synchronously, so the root objects can be read straight away. An
    // empty list means that the QML failed to load.
    engine.load(QUrl(QStringLiteral("qrc:/Lorvan/LorvanApp.qml")));
    QVERIFY(!engine.rootObjects().isEmpty());
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    const QRect available = window->screen()->availableGeometry();
    // The expected place is computed from the actual screen with the program's own rule, because
    // the screen size depends on where the test runs. The rule itself is tested with fixed numbers
    // in ShellRulesTest.
    const QRect expected = WindowPlacement::centredWithin(QSize(1024, 720), available);
    // The size must match exactly; only the position is given some room.
    QCOMPARE(window->geometry().size(), expected.size());
    // A platform may nudge the window by its frame to keep the frame on screen.
    const QMargins frame = window->frameMargins();
    // Without a frame the margins are 0 and the position must match exactly. Otherwise it may be
    // off by the wider of the two side frames.
    QVERIFY2(qAbs(window->x() - expected.x()) <= qMax(frame.left(), frame.right()),
             qPrintable(QString::number(window->x())));
    QVERIFY2(qAbs(window->y() - expected.y()) <= qMax(frame.top(), frame.bottom()),
             qPrintable(QString::number(window->y())));
}

// Covers both ways to end a bar: a swipe, which must not run its action, and the action button,
// which must run it once.
void ShellScreensTest::snackBarIsAnAlertAndSwipesAway()
{
    AppHarness app(std::make_shared<MemorySessionStore>(), narrow);
    SnackBarQueue *bars = app.snackBars();
    int actions = 0;
    SnackBarQueue::Bar bar;
    bar.message = QStringLiteral("Do you want to delete Tag work?");
    bar.actionLabel = QStringLiteral("Delete");
    bar.action = [&actions] { ++actions; };
    // Shown twice on purpose: the first bar appears and the second waits behind it.
    bars->show(bar);
    bars->show(bar);

    QQuickItem *alert = nullptr;
    // The assignment keeps the item that ended the wait, so the later steps use the same one.
    // Searching by accessible role proves that a screen reader is told of an alert, whatever the
    // item is called.
    QTRY_VERIFY((alert = app.findVisible([](QQuickItem *item) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
        return face && face->role() == QAccessible::AlertMessage;
    })));
    QCOMPARE(QAccessible::queryAccessibleInterface(alert)->text(QAccessible::Name), bar.message);
    QQuickItem *action = nullptr;
    QTRY_VERIFY((action = app.findByText(QStringLiteral("Delete"))));
    QCOMPARE(QAccessible::queryAccessibleInterface(action)->role(), QAccessible::Button);
    QCOMPARE(QAccessible::queryAccessibleInterface(action)->text(QAccessible::Name), QStringLiteral("Delete"));

    // A downward swipe dismisses the first bar without its action; the second then shows.
    QPoint start = alert->mapToScene(QPointF(20, alert->height() / 2)).toPoint();
    // The press starts 20 pixels from the left edge, on the message. Six moves of 5 pixels follow,
    // since a drag is recognised from movement between press and release, not from a single jump.
    QTest::mousePress(app.window(), Qt::LeftButton, {}, start);
    for (int dy = 5; dy <= 30; dy += 5)
        QTest::mouseMove(app.window(), start + QPoint(0, dy));
    QTest::mouseRelease(app.window(), Qt::LeftButton, {}, start + QPoint(0, 30));
    // The waiting count falls from 1 to 0 when the second bar moves up, so it also shows that the
    // first one is gone.
    QTRY_COMPARE(bars->waitingCount(), 0);
    QVERIFY(bars->isShowing());
    QCOMPARE(actions, 0);

    // The button is searched again because the one found earlier belonged to the first bar.
    QTRY_VERIFY(app.findByText(QStringLiteral("Delete")));
    app.click(app.findByText(QStringLiteral("Delete")));
    QCOMPARE(actions, 1);
    // Running the action also closes the bar, and with nothing waiting the queue is idle.
    QVERIFY(!bars->isShowing());
}

void ShellScreensTest::drawerStaysOpenAfterProfile()
{
    AppHarness app(signedInStore(m_server->baseUrl()), narrow);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.openDrawer();
    // A popup counts as opened only once its opening animation is over, hence the wait.
    QTRY_COMPARE(app.find(QStringLiteral("MainDrawer"))->property("opened").toBool(), true);
    QVERIFY(app.findVisible([](QQuickItem *item) { return item->property("text").toString() == "Menu"; }));

    app.click(app.findByText(QStringLiteral("Profile")));
    QTRY_VERIFY(app.find(QStringLiteral("ProfilePage")));
    app.waitForScreens();
    QVERIFY(app.findByText(QStringLiteral("Delete all my data")));
    app.click(app.findByText(QStringLiteral("Back")));
    QTRY_VERIFY(!app.find(QStringLiteral("ProfilePage")));
    // Coming back from the profile screen must show the drawer as it was left, without opening it
    // again.
    QTRY_VERIFY(app.find(QStringLiteral("MainDrawer")));
    QVERIFY(app.find(QStringLiteral("MainDrawer"))->property("opened").toBool());
}

void ShellScreensTest::drawerHeadingsAreNotItems_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << narrow;
    QTest::newRow("wide") << wide;
}

// The drawer's headings are read as headings, take no focus and no press, and stand apart
// from the items' labels rather than lining up with them as one more item.
void ShellScreensTest::drawerHeadingsAreNotItems()
{
    QFETCH(int, width);
    AppHarness app(signedInStore(m_server->baseUrl()), width);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.openDrawer();
    QQuickItem *drawer = app.find(QStringLiteral("MainDrawer"));
    QVERIFY(drawer);
    // Accepts only plain text items within the drawer, since the same words may stand elsewhere in
    // the window.
    const auto textItem = [&](const QString &text) {
        return app.findVisible([&](QQuickItem *item) {
            return item->inherits("QQuickText") && item->property("text").toString() == text
                && drawer->isAncestorOf(item);
        });
    };
    QQuickItem *label = textItem(QStringLiteral("Link health"));
    QVERIFY(label);
    // The left edge of one ordinary entry's label serves as the line that the headings must keep
    // away from.
    const qreal labelsAt = label->mapToScene({0, 0}).x();
    for (const QString &text : {QStringLiteral("Menu"), QStringLiteral("Links")}) {
        QQuickItem *heading = textItem(text);
        QVERIFY2(heading, qPrintable(text));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(heading);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Heading);
        QCOMPARE(face->text(QAccessible::Name), text);
        // Climbs from the heading to the drawer, leaving the drawer itself out. A parent that
        // takes Tab focus or is a button would make the heading part of a control, even if the
        // text itself is passive.
        for (QQuickItem *up = heading; up && up != drawer; up = up->parentItem()) {
            QVERIFY2(!up->activeFocusOnTab() && !up->inherits("QQuickAbstractButton"),
                     qPrintable(text + QStringLiteral(" is in a control")));
        }
        // The distance counts in both directions. With labels at 56, a heading at 16 is 40 away
        // and passes, while one at 45 is 11 away and fails.
        QVERIFY2(qAbs(heading->mapToScene({0, 0}).x() - labelsAt) >= 16,
                 qPrintable(text + QStringLiteral(" lines up with the items' labels")));
    }
}

void ShellScreensTest::deletionConfirmationLeavesWithTheProfileScreen()
{
    AppHarness app(signedInStore(m_server->baseUrl()), wide);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.openDrawer();
    app.click(app.findByText(QStringLiteral("Profile")));
    QTRY_VERIFY(app.find(QStringLiteral("ProfilePage")));
    app.waitForScreens();

    // This button only asks; the deletion needs a second click, on the action of the snack bar.
    app.click(app.findByText(QStringLiteral("Delete all my data")));
    SnackBarQueue *bars = app.snackBars();
    QVERIFY(bars->isShowing());
    QCOMPARE(bars->message(), QStringLiteral("Do you want to delete all your data?"));
    QCOMPARE(bars->actionLabel(), QStringLiteral("delete all my data!"));
    QVERIFY(!bars->isError());

    // One key press closes the question and the page. The bar must be gone at once, while the page
    // still has to slide out.
    app.pressKey(Qt::Key_Escape);
    QVERIFY(!bars->isShowing());
    QTRY_VERIFY(!app.find(QStringLiteral("ProfilePage")));
    // Leaving counts as a no. The request log is read after the page has gone, so a request sent
    // on the way out would be noticed too.
    QVERIFY(m_server->requestsTo("DELETE", "/api/users/me/delete_all_data").isEmpty());
}

void ShellScreensTest::failedDeletionKeepsUserOnProfile()
{
    // The test server refuses the deletion, so the account still exists and signing the user out
    // would be wrong.
    m_server->on("DELETE", "/api/users/me/delete_all_data", ScriptedAnswer::json(500, "\"no\""));
    AppHarness app(signedInStore(m_server->baseUrl()), narrow);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.openDrawer();
    app.click(app.findByText(QStringLiteral("Profile")));
    QTRY_VERIFY(app.find(QStringLiteral("ProfilePage")));
    app.waitForScreens();
    app.click(app.findByText(QStringLiteral("Delete all my data")));
    app.events().clear();
    // The confirmation differs from the page's button by its small first letter and the
    // exclamation mark. It can be clicked only once the bar is visible.
    QTRY_VERIFY(app.findByText(QStringLiteral("delete all my data!")));
    app.click(app.findByText(QStringLiteral("delete all my data!")));

    SnackBarQueue *bars = app.snackBars();
    // The answer comes over HTTP, so the message is awaited; until then the bar may still hold the
    // question. The text is compared letter for letter and has to change together with the
    // program's.
    QTRY_COMPARE(bars->message(), QStringLiteral("Your data could not be delted! :("));
    QCOMPARE(m_server->requestsTo("DELETE", "/api/users/me/delete_all_data").size(), 1);
    QVERIFY(app.find(QStringLiteral("ProfilePage")));
    // No logout event may follow a failed deletion.
    QCOMPARE(app.events(), QStringList());
}

void ShellScreensTest::deletionFinishedAfterLeavingProfileStillSaysFarewell()
{
    // The server takes the request but keeps its answer back until releaseHeld(). This lets the
    // test leave the page at a known moment instead of racing the network.
    m_server->on("DELETE", "/api/users/me/delete_all_data", ScriptedAnswer::held(ScriptedAnswer::json(200, "true")));
    AppHarness app(signedInStore(m_server->baseUrl()), wide);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.openDrawer();
    app.click(app.findByText(QStringLiteral("Profile")));
    QTRY_VERIFY(app.find(QStringLiteral("ProfilePage")));
    app.waitForScreens();
    app.click(app.findByText(QStringLiteral("Delete all my data")));
    QTRY_VERIFY(app.findByText(QStringLiteral("delete all my data!")));
    app.click(app.findByText(QStringLiteral("delete all my data!")));
    // Makes sure that the request has reached the server before the page is left; otherwise
    // leaving could come first and the test would show something else.
    QTRY_COMPARE(m_server->heldCount(), 1);

    // The user leaves the profile screen while the request runs; the home screen must stay.
    app.pressKey(Qt::Key_Escape);
    QTRY_VERIFY(!app.find(QStringLiteral("ProfilePage")));
    app.waitForScreens();
    // From here on the list holds only what the late answer causes.
    app.events().clear();
    m_server->releaseHeld();

    QTRY_COMPARE(app.snackBars()->message(), QStringLiteral("Your data was successfully deleted. Farewell"));
    // The logout must be sent although the page that asked for the deletion no longer exists, and
    // it must be sent just once.
    QCOMPARE(app.events(), QStringList{"AuthenticationBlocEventLogout"});
    QTRY_VERIFY(app.find(QStringLiteral("LoginPage")));
    // With the profile page already closed, the late success must not close one more screen, which
    // would take the home screen away.
    QVERIFY(app.find(QStringLiteral("home")));
}

// Written out instead of using a Qt Test macro because steps are needed before and after the
// application object is made.
int main(int argc, char *argv[])
{
    // Must come before QGuiApplication, which picks its platform when constructed. Offscreen lets
    // the tests run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Done once, before the first harness loads any QML.
    lorvan::setUpQuickUi();
    ShellScreensTest test;
    // The exit code is 0 only if no test failed.
    return QTest::qExec(&test, argc, argv);
}

#include "ShellScreensTest.moc"
