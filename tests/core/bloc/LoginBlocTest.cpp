/*
 * Sends sign-in, registration and prefill events through a LoginBloc and checks the states it
 * delivers, what reaches the authentication container and what ends up in the store. An attempt
 * goes from progress through a request to its outcome and closes with the values to prefill, which
 * come from the store. The tests compare such sequences in full, so an added or missing state
 * breaks them. Where nothing should happen, they drain the posted steps first and then compare.
 */
#include "ServerFixture.h"
#include "StateRecorder.h"

#include "bloc/authentication/AuthenticationBloc.h"
#include "bloc/login/LoginBloc.h"

#include <QSignalSpy>
#include <QTest>

using namespace lorvan;
using test::ScriptedAnswer;

Q_DECLARE_METATYPE(lorvan::test::ScriptedAnswer)

namespace {

// Takes the url first, while the struct takes the username first; the swap happens here.
QString initialData(const QString &url, const QString &username)
{
    return toText(LoginState(LoginStateInitialData{username, url}));
}

// The text contains the message, so comparing texts also checks the error.
QString failure(const QString &error)
{
    return toText(LoginState(LoginStateFailure{error}));
}

const QString inProgress = QStringLiteral("LoginStateInProgress");
const QString done = QStringLiteral("LoginStateDone");

// A login container wired to a real authentication container, both on one repository.
struct LoginFixture : ServerFixture {
    // By default a url and a username are stored but no token, so a test starts signed out with
    // values to prefill.
    explicit LoginFixture(Stored stored = Stored::UrlAndUsername)
        : ServerFixture(stored)
    {
    }

    // The authentication container must come first: the login bloc, its recorder and the spy below
    // are all built from it.
    std::shared_ptr<AuthenticationBloc> authentication = std::make_shared<AuthenticationBloc>(repository);
    LoginBloc bloc{repository, authentication};
    StateRecorder<LoginBloc> recorder{bloc};
    StateRecorder<AuthenticationBloc> authenticationStates{*authentication};
    // Records events as they are added, so even one that led to no new state would be counted.
    QSignalSpy authenticationEvents{authentication.get(), &BlocBase::eventAdded};
};

} // namespace

class LoginBlocTest : public QObject {
    Q_OBJECT

private slots:
    void loadingInitialDataOffersWhatTheStoreHolds_data();
    void loadingInitialDataOffersWhatTheStoreHolds();
    void acceptedLoginSignsInAndPrefillsTheNewValues();
    void acceptedRegistrationPrefillsButDoesNotSignIn();
    void failedAttemptsShowTheErrorAndPrefillTheOldValues_data();
    void failedAttemptsShowTheErrorAndPrefillTheOldValues();
    void secondPressWhileTheFirstWaitsRunsAlongside();
    void failingStoreWhileLoadingInitialDataIsReported();
};

void LoginBlocTest::loadingInitialDataOffersWhatTheStoreHolds_data()
{
    QTest::addColumn<bool>("stored");
    QTest::newRow("nothing stored: two empty texts") << false;
    QTest::newRow("values of the last sign-in") << true;
}

void LoginBlocTest::loadingInitialDataOffersWhatTheStoreHolds()
{
    QFETCH(bool, stored);

    LoginFixture f(stored ? Stored::UrlAndUsername : Stored::Nothing);
    QCOMPARE(toText(f.bloc.state()), QStringLiteral("LoginStateInitial"));

    f.bloc.add(LoginLoadInitialData{});
    // "ann" is the username the fixture stores, together with the address of its own server. With
    // nothing stored, both texts are empty.
    const QString expected = stored ? initialData(f.server.baseUrl(), "ann") : initialData("", "");
    QTRY_COMPARE(f.recorder.texts, QStringList({expected}));

    // Loading again with nothing changed delivers nothing: the forms are not disturbed.
    f.bloc.add(LoginLoadInitialData{});
    // There is no new state to wait for, so the queued steps are run before checking that the list
    // has not grown.
    drainPostedSteps();
    QCOMPARE(f.recorder.texts, QStringList({expected}));
    // The values come from the store alone, without asking the server.
    QVERIFY(f.server.requests().isEmpty());
}

void LoginBlocTest::acceptedLoginSignsInAndPrefillsTheNewValues()
{
    LoginFixture f(Stored::Nothing);
    // The slash at the end is kept as typed: joined with the path it gives "//api/auth/login", and
    // the prefilled url has it too.
    const QString url = f.server.baseUrl() + "/";
    f.server.on("POST", "//api/auth/login", ScriptedAnswer::json(200, R"({"token":"n3w"})"));

    f.bloc.add(LoginButtonPressed{url, "bob", "s3cret"});
    QTRY_COMPARE(f.recorder.texts, QStringList({inProgress, done, initialData(url, "bob")}));
    // The authentication container handles its event on its own, so its state needs a separate
    // wait.
    QTRY_COMPARE(f.authenticationStates.texts, QStringList({"AuthenticationBlocStateLoggedIn"}));
    QCOMPARE(f.authenticationEvents.count(), 1);
    QCOMPARE(f.authenticationEvents.at(0).at(0).toString(), QStringLiteral("AuthenticationBlocEventLogin"));
    QCOMPARE(f.store->value(SessionKey::Token), QStringLiteral("n3w"));

    // The sign-out action reloads the values; after this login they are already current.
    f.bloc.add(LoginLoadInitialData{});
    drainPostedSteps();
    // Still the three states from above: the reloaded values equal the current state, so nothing
    // is delivered.
    QCOMPARE(f.recorder.texts.size(), 3);
}

void LoginBlocTest::acceptedRegistrationPrefillsButDoesNotSignIn()
{
    LoginFixture f;
    // An empty body is fine for a registration, while a login answer must contain a token.
    f.server.on("POST", "/api/auth/signup", ScriptedAnswer::json(200, ""));

    f.bloc.add(LoginRegisterButtonPressed{f.server.baseUrl(), "newbie", "s3cret"});
    // No done state appears between progress and prefill, unlike after a login.
    QTRY_COMPARE(f.recorder.texts, QStringList({inProgress, initialData(f.server.baseUrl(), "newbie")}));
    QCOMPARE(f.server.requests().size(), 1);
    QCOMPARE(f.authenticationEvents.count(), 0);
    QVERIFY(!f.store->value(SessionKey::Token));
}

void LoginBlocTest::failedAttemptsShowTheErrorAndPrefillTheOldValues_data()
{
    QTest::addColumn<bool>("registering");
    QTest::addColumn<bool>("storedBefore");
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<QString>("error"); // empty: any text that is not a request failure

    // The JSON string is decoded, so its quotes are gone from the message.
    QTest::newRow("login refused, JSON string")
        << false << true << ScriptedAnswer::json(401, R"("bad credentials")") << "Exception: bad credentials";
    // The object is written without quotes and keeps the order of its keys: error stays before
    // code.
    QTest::newRow("login refused, JSON object, nothing stored before")
        << false << false << ScriptedAnswer::json(400, R"({"error":"bad","code":7})")
        << "Exception: {error: bad, code: 7}";
    // A JSON null leaves the bare word, without colon or space.
    QTest::newRow("login refused, JSON null") << false << true << ScriptedAnswer::json(401, "null") << "Exception";
    QTest::newRow("login refused, empty body: a format error")
        << false << true << ScriptedAnswer::json(401, "") << QString();
    // Status 200 is not enough: without a token the login fails, with a message that lacks the
    // request prefix.
    QTest::newRow("login accepted without a token: a type error")
        << false << true << ScriptedAnswer::json(200, R"({"session":"x"})") << QString();
    QTest::newRow("registration refused")
        << true << true << ScriptedAnswer::json(409, R"({"error":"taken"})") << "Exception: {error: taken}";
    QTest::newRow("registration refused, nothing stored before")
        << true << false << ScriptedAnswer::json(500, R"(["a",1,2.5,true])") << "Exception: [a, 1, 2.5, true]";
}

void LoginBlocTest::failedAttemptsShowTheErrorAndPrefillTheOldValues()
{
    QFETCH(bool, registering);
    QFETCH(bool, storedBefore);
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QString, error);

    LoginFixture f(storedBefore ? Stored::UrlAndUsername : Stored::Nothing);
    // One answer for any path, so login and registration rows share this setup.
    f.server.onAny(answer);

    if (registering)
        f.bloc.add(LoginRegisterButtonPressed{f.server.baseUrl(), "bob", "pw"});
    else
        f.bloc.add(LoginButtonPressed{f.server.baseUrl(), "bob", "pw"});

    // Waits for the count, because the text in the middle is left open for some rows.
    QTRY_COMPARE(f.recorder.texts.size(), 3);
    // A refused "bob" is not remembered; the prefill shows what was stored before.
    const QString prefill = storedBefore ? initialData(f.server.baseUrl(), "ann") : initialData("", "");
    QCOMPARE(f.recorder.texts.at(0), inProgress);
    QCOMPARE(f.recorder.texts.at(2), prefill);
    const auto *failed = std::get_if<LoginStateFailure>(&f.recorder.states.at(1));
    // get_if gives null for another class; this check ends the test before the pointer is used.
    QVERIFY(failed);
    if (error.isEmpty()) {
        QVERIFY(!failed->error.isEmpty());
        QVERIFY2(!failed->error.startsWith("Exception"), qPrintable(failed->error));
    } else {
        QCOMPARE(failed->error, error);
    }
    // A failed attempt must not tell the authentication container anything, and it is sent once,
    // without a retry.
    QCOMPARE(f.authenticationEvents.count(), 0);
    QCOMPARE(f.server.requests().size(), 1);
}

void LoginBlocTest::secondPressWhileTheFirstWaitsRunsAlongside()
{
    LoginFixture f;
    // Answers queued for one target are used in order: the first press gets the held one, the
    // second is answered at once.
    f.server.onNext("POST", "/api/auth/login", ScriptedAnswer::held(ScriptedAnswer::json(401, R"("first")")));
    f.server.onNext("POST", "/api/auth/login", ScriptedAnswer::json(401, R"("second")"));
    const QString prefill = initialData(f.server.baseUrl(), "ann");

    f.bloc.add(LoginButtonPressed{f.server.baseUrl(), "bob", "one"});
    // Makes sure the first press has taken the held answer before the second is sent.
    QTRY_COMPARE(f.server.heldCount(), 1);
    f.bloc.add(LoginButtonPressed{f.server.baseUrl(), "bob", "two"});

    // The second attempt's progress is not delivered again; its outcome comes first.
    QTRY_COMPARE(f.recorder.texts, QStringList({inProgress, failure("Exception: second"), prefill}));
    f.server.releaseHeld();
    // The late failure is delivered after the second attempt has ended. The same prefill then
    // appears again, since the failure stands between the two.
    QTRY_COMPARE(
        f.recorder.texts,
        QStringList({inProgress, failure("Exception: second"), prefill, failure("Exception: first"), prefill}));
}

void LoginBlocTest::failingStoreWhileLoadingInitialDataIsReported()
{
    LoginFixture f;
    f.store->setFailure(QStringLiteral("keyring is locked"));

    // Must be set before the event runs. The test also fails if this warning does not appear, so
    // it proves that the store error is reported.
    QTest::ignoreMessage(QtWarningMsg, "Unhandled error in LoginBloc: keyring is locked");
    f.bloc.add(LoginLoadInitialData{});
    drainPostedSteps();
    // The error goes to the log and not to the forms: no state is delivered and the bloc stays in
    // its initial one.
    QVERIFY(f.recorder.texts.isEmpty());
    QCOMPARE(toText(f.bloc.state()), QStringLiteral("LoginStateInitial"));
}

QTEST_GUILESS_MAIN(LoginBlocTest)
#include "LoginBlocTest.moc"
