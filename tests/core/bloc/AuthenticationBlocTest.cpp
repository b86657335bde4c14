/*
 * Checks how login and logout events move the state of AuthenticationBloc, using an in-memory
 * session store that logs its operations and a recorder that logs what a listener gets. Each test
 * builds a fresh Fixture, adds events and then lets the event loop run through the QTRY macros or
 * drainPostedSteps(), because add() does not handle an event itself. The store is the source of
 * truth at login: a token there means signed in, none means signed out.
 */
#include "PostedSteps.h"
#include "RecordingSessionStore.h"
#include "StateRecorder.h"

#include "bloc/authentication/AuthenticationBloc.h"
#include "http/HttpClient.h"
#include "repository/ApiRepository.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>

using namespace lorvan;

// Needed for std::optional<QString> to serve as a column type in the data table below.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const QString loggedIn = QStringLiteral("AuthenticationBlocStateLoggedIn");
const QString loggedOut = QStringLiteral("AuthenticationBlocStateLoggedOut");

// Member order matters: the bloc is built on the store and the recorder listens to the bloc, so
// they are built in this order and destroyed in reverse. The constructor body runs after all three
// exist, so a token is written only once the bloc has its initial state.
struct Fixture {
    explicit Fixture(std::optional<QString> token = std::nullopt)
    {
        store->setValue(SessionKey::Username, QStringLiteral("ann"));
        store->setValue(SessionKey::Url, QStringLiteral("http://127.0.0.1:1/"));
        if (token)
            store->setValue(SessionKey::Token, *token);
    }

    std::shared_ptr<RecordingSessionStore> store = std::make_shared<RecordingSessionStore>();
    AuthenticationBloc bloc{std::make_shared<ApiRepository>(store, std::make_shared<HttpClient>())};
    StateRecorder<AuthenticationBloc> recorder{bloc};
};

} // namespace

class AuthenticationBlocTest : public QObject {
    Q_OBJECT

private slots:
    void firstLoginDeliversWhatTheStoreHolds_data();
    void firstLoginDeliversWhatTheStoreHolds();
    void laterLoginsDeliverOnlyChanges();
    void logoutForgetsTheTokenAndSignsOut_data();
    void logoutForgetsTheTokenAndSignsOut();
    void logoutWithAFailingStoreSignsOutSilently();
    void loginWithAFailingStoreIsReportedAndChangesNothing();
    void logoutDuringAWaitingLoginBothFinishLastEmissionWins();
};

// The rows tell a missing token from an empty one: only std::nullopt leads to signed out.
void AuthenticationBlocTest::firstLoginDeliversWhatTheStoreHolds_data()
{
    QTest::addColumn<std::optional<QString>>("token");
    QTest::addColumn<QString>("delivered");

    QTest::newRow("no token: signed out, although equal to the initial state") << std::optional<QString>() << loggedOut;
    QTest::newRow("token stored") << std::optional<QString>("t0k3n") << loggedIn;
    QTest::newRow("empty token counts as stored") << std::optional<QString>("") << loggedIn;
}

// The store must still be untouched right after add(). One read then leads to one delivery, and
// the drain at the end gives a second one the chance to show up.
void AuthenticationBlocTest::firstLoginDeliversWhatTheStoreHolds()
{
    QFETCH(std::optional<QString>, token);
    QFETCH(QString, delivered);

    Fixture f(token);
    QCOMPARE(toText(f.bloc.state()), loggedOut);
    f.bloc.add(AuthenticationBlocEventLogin{});
    QVERIFY(f.store->operations.isEmpty());

    QTRY_COMPARE(f.recorder.texts, QStringList({delivered}));
    QCOMPARE(f.store->operations, QStringList({"read token"}));
    drainPostedSteps();
    QCOMPARE(f.recorder.texts.size(), 1);
}

void AuthenticationBlocTest::laterLoginsDeliverOnlyChanges()
{
    Fixture f(QStringLiteral("t0k3n"));
    f.bloc.add(AuthenticationBlocEventLogin{});
    QTRY_COMPARE(f.recorder.texts, QStringList({loggedIn}));

    // Still signed in: nothing delivered, so the home screens do not reload.
    f.bloc.add(AuthenticationBlocEventLogin{});
    // The recorded texts already match here, so waiting for them would prove nothing; draining
    // lets the second Login finish first.
    drainPostedSteps();
    QCOMPARE(f.store->operations, QStringList({"read token", "read token"}));
    QCOMPARE(f.recorder.texts, QStringList({loggedIn}));

    // The token went away behind the container's back: the next Login notices.
    f.store->remove(SessionKey::Token); // the in-memory store completes at once
    f.bloc.add(AuthenticationBlocEventLogin{});
    QTRY_COMPARE(f.recorder.texts, QStringList({loggedIn, loggedOut}));
}

// In the second row the Login has already emitted signed out, so the Logout's equal state is
// dropped and one entry remains. In the third the Logout makes the first emission, which is
// delivered although it equals the initial state.
void AuthenticationBlocTest::logoutForgetsTheTokenAndSignsOut_data()
{
    QTest::addColumn<bool>("signedInFirst");
    QTest::addColumn<bool>("emittedBefore");
    QTest::addColumn<QStringList>("delivered");

    QTest::newRow("signed in") << true << true << QStringList{loggedIn, loggedOut};
    QTest::newRow("already signed out after an emission") << false << true << QStringList{loggedOut};
    QTest::newRow("as the very first event") << false << false << QStringList{loggedOut};
}

// Logout has to remove the token and nothing else: the user name and URL must still be there
// afterwards.
void AuthenticationBlocTest::logoutForgetsTheTokenAndSignsOut()
{
    QFETCH(bool, signedInFirst);
    QFETCH(bool, emittedBefore);
    QFETCH(QStringList, delivered);

    Fixture f(signedInFirst ? std::optional<QString>("t0k3n") : std::nullopt);
    if (emittedBefore) {
        f.bloc.add(AuthenticationBlocEventLogin{});
        QTRY_COMPARE(f.recorder.texts.size(), 1);
    }
    // A token written meanwhile is removed, whatever the container believed.
    f.store->setValue(SessionKey::Token, QStringLiteral("t0k3n"));
    f.bloc.add(AuthenticationBlocEventLogout{});
    // Waits for the removal and not for a delivery, since in the second row the Logout delivers
    // nothing.
    QTRY_VERIFY(!f.store->value(SessionKey::Token));
    drainPostedSteps();

    QCOMPARE(f.recorder.texts, delivered);
    QCOMPARE(toText(f.bloc.state()), loggedOut);
    QCOMPARE(f.store->value(SessionKey::Username), QStringLiteral("ann"));
    QCOMPARE(f.store->value(SessionKey::Url), QStringLiteral("http://127.0.0.1:1/"));
}

// The removal is tried and fails, yet the state still goes to signed out.
void AuthenticationBlocTest::logoutWithAFailingStoreSignsOutSilently()
{
    Fixture f(QStringLiteral("t0k3n"));
    f.bloc.add(AuthenticationBlocEventLogin{});
    QTRY_COMPARE(f.recorder.texts, QStringList({loggedIn}));

    // Any warning from here to the end of this test function fails it, which is how the silence is
    // checked.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    f.store->setFailure(QStringLiteral("keyring is locked"));
    f.bloc.add(AuthenticationBlocEventLogout{});
    QTRY_COMPARE(f.recorder.texts, QStringList({loggedIn, loggedOut}));
    QCOMPARE(f.store->operations.last(), QStringLiteral("remove token"));
}

// A failed read emits nothing and leaves the state alone; the error shows up only as a warning.
void AuthenticationBlocTest::loginWithAFailingStoreIsReportedAndChangesNothing()
{
    Fixture f(QStringLiteral("t0k3n"));
    f.store->setFailure(QStringLiteral("keyring is locked"));

    // Has to be set before the event is added. The test also fails if this warning never comes.
    QTest::ignoreMessage(QtWarningMsg, "Unhandled error in AuthenticationBloc: keyring is locked");
    f.bloc.add(AuthenticationBlocEventLogin{});
    drainPostedSteps();
    QVERIFY(f.recorder.texts.isEmpty());
    QCOMPARE(toText(f.bloc.state()), loggedOut);

    // The container goes on: the next Login is handled normally.
    f.store->setFailure(std::nullopt);
    f.bloc.add(AuthenticationBlocEventLogin{});
    QTRY_COMPARE(f.recorder.texts, QStringList({loggedIn}));
}

// The Login's read is held open while the Logout runs to its end. When the read is released, the
// Login goes on with the token it had asked for and emits last, so the final state is signed in.
void AuthenticationBlocTest::logoutDuringAWaitingLoginBothFinishLastEmissionWins()
{
    Fixture f(QStringLiteral("t0k3n"));
    f.store->holdReads();
    f.bloc.add(AuthenticationBlocEventLogin{});  // reads the token, answer held back
    f.bloc.add(AuthenticationBlocEventLogout{}); // not queued behind the waiting Login
    // Signed out arrives while the read is still held, which shows that the two handlers overlap.
    QTRY_COMPARE(f.recorder.texts, QStringList({loggedOut}));
    QVERIFY(!f.store->value(SessionKey::Token));

    f.store->releaseReads();
    QTRY_COMPARE(f.recorder.texts, QStringList({loggedOut, loggedIn}));
    QCOMPARE(toText(f.bloc.state()), loggedIn);
}

// Supplies a main() with a QCoreApplication, whose event loop the waits above rely on. The moc
// include has to follow, because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(AuthenticationBlocTest)
#include "AuthenticationBlocTest.moc"
