/*
 * Drives an EntriesBloc against a scripted server and checks the delivered states, the requests
 * sent and the list or error left at the end. A test builds its own fixture, sets the server's
 * answers, adds events and then lets QTRY_COMPARE run the event loop until the recorder holds the
 * expected texts. Answers have to be in place before the event that uses them. The recorder keeps
 * collecting for the life of the fixture, so later expectations repeat the earlier states.
 */
#include "ServerFixture.h"
#include "StateRecorder.h"

#include "bloc/ListContent.h"
#include "bloc/entries/EntriesBloc.h"

#include <QTest>

using namespace lorvan;
using test::ScriptedAnswer;

// Lets QTest keep these types in data columns and fetch them again. The macro has to stand outside
// any namespace, hence the full names.
Q_DECLARE_METATYPE(lorvan::EntriesEvent)
Q_DECLARE_METATYPE(lorvan::test::ScriptedAnswer)

namespace {

// These are the texts toText gives for the states. They carry no entries and no message, so listOf
// and errorOf check those separately.
const QString loading = QStringLiteral("EntriesStateLoading");
const QString data = QStringLiteral("EntriesStateData");
const QString error = QStringLiteral("EntriesStateError");

// The two lists differ by the third entry, which tells the overlapping loads apart.
const QList<Entry> before{makeEntry("1", "first"), makeEntry("2", "second")};
const QList<Entry> after{makeEntry("1", "first"), makeEntry("2", "second"), makeEntry("3", "third")};

struct EntriesFixture : ServerFixture {
    using ServerFixture::ServerFixture;

    // Every call succeeds; the list is `after`, as if the change had been made.
    void answerEverything()
    {
        // An answer set with `on` stays in place for repeated calls; one set with `onNext` goes
        // before it and is used once.
        server.on("GET", "/api/entries", ScriptedAnswer::json(200, entriesJson(after)));
        server.on("POST", "/api/entries", ScriptedAnswer::json(200, entryJson(after.at(2))));
        server.on("PUT", "/api/entries/2", ScriptedAnswer::json(200, entryJson(after.at(1))));
        // Status 200 with an empty body counts as a successful delete; a row further down shows
        // that 204 does not.
        server.on("DELETE", "/api/entries/2", ScriptedAnswer::json(200, ""));
    }

    // Declaration order matters: the bloc needs the repository of the base class, and the recorder
    // needs the bloc. Destruction runs the other way, so the recorder goes first.
    EntriesBloc bloc{repository};
    StateRecorder<EntriesBloc> recorder{bloc};
};

// std::get throws if the state is of another class, so callers compare the state texts first. The
// result refers into the given state and must not outlive it.
const QList<Entry> &listOf(const EntriesState &state)
{
    return std::get<EntriesStateData>(state).entries;
}

QString errorOf(const EntriesState &state)
{
    return std::get<EntriesStateError>(state).error;
}

// The new entry has no id yet; the scripted POST answer returns it as entry 3.
EntriesEvent createThird()
{
    return EntriesEventCreateEntry{NewEntry{"third", "https://example.org/3", "", {}}};
}

} // namespace

class EntriesBlocTest : public QObject {
    Q_OBJECT

private slots:
    void everyEventDeliversLoadingThenTheReloadedList_data();
    void everyEventDeliversLoadingThenTheReloadedList();
    void emptyListIsDataToo();
    void failuresDeliverTheErrorText_data();
    void failuresDeliverTheErrorText();
    void signedOutFailsWithoutSendingAnything();
    void twoFailuresInARowAreBothDelivered();
    void overlappingLoadsShowTheListOfTheLoadStartedLast_data();
    void overlappingLoadsShowTheListOfTheLoadStartedLast();
};

void EntriesBlocTest::everyEventDeliversLoadingThenTheReloadedList_data()
{
    QTest::addColumn<EntriesEvent>("event");
    // The exact requests in the order expected: a change comes first, the reload of the list after
    // it.
    QTest::addColumn<QStringList>("requests");

    QTest::newRow("refresh") << EntriesEvent(EntriesEventRefresh{}) << QStringList{"GET /api/entries"};
    QTest::newRow("create") << createThird() << QStringList{"POST /api/entries", "GET /api/entries"};
    // The server's list still names entry 2 "second", and the test expects that name. The list
    // shown is thus the server's answer, not the local edit.
    QTest::newRow("save") << EntriesEvent(EntriesEventSaveEntry{makeEntry("2", "renamed")})
                          << QStringList{"PUT /api/entries/2", "GET /api/entries"};
    // The scripted list still contains entry 2 after the delete, again to be shown as the server
    // sent it.
    QTest::newRow("delete") << EntriesEvent(EntriesEventDeleteEntry{makeEntry("2", "second")})
                            << QStringList{"DELETE /api/entries/2", "GET /api/entries"};
}

void EntriesBlocTest::everyEventDeliversLoadingThenTheReloadedList()
{
    QFETCH(EntriesEvent, event);
    QFETCH(QStringList, requests);

    EntriesFixture f;
    f.answerEverything();
    // The initial state is read from the bloc directly, as the recorder does not list it.
    QCOMPARE(toText(f.bloc.state()), QStringLiteral("EntriesStateInitial"));

    f.bloc.add(event);
    QTRY_COMPARE(f.recorder.texts, QStringList({loading, data}));
    // Index 1 is the data state that followed loading; its content has to be checked because the
    // text hides it.
    QVERIFY(sameContent(listOf(f.recorder.states.at(1)), after));
    QCOMPARE(f.requestLines(), requests);
}

void EntriesBlocTest::emptyListIsDataToo()
{
    EntriesFixture f;
    f.server.on("GET", "/api/entries", ScriptedAnswer::json(200, "[]"));
    f.bloc.add(EntriesEventRefresh{});
    QTRY_COMPARE(f.recorder.texts, QStringList({loading, data}));
    QVERIFY(listOf(f.bloc.state()).isEmpty());
}

void EntriesBlocTest::failuresDeliverTheErrorText_data()
{
    QTest::addColumn<EntriesEvent>("event");
    QTest::addColumn<QByteArray>("failingMethod");
    QTest::addColumn<QByteArray>("failingTarget");
    QTest::addColumn<ScriptedAnswer>("failure");
    QTest::addColumn<QString>("errorText"); // empty: any text that is not a request failure
    QTest::addColumn<QStringList>("requests");

    const EntriesEvent refresh = EntriesEventRefresh{};
    const EntriesEvent remove = EntriesEventDeleteEntry{makeEntry("2", "second")};
    // The body goes into the message as received, markup included.
    QTest::newRow("refresh refused with an HTML page")
        << refresh << QByteArray("GET") << QByteArray("/api/entries")
        << ScriptedAnswer::text(500, "text/html", "<html><body>Oops</body></html>")
        << "Exception: <html><body>Oops</body></html>" << QStringList{"GET /api/entries"};
    QTest::newRow("expired session is an ordinary error here")
        << refresh << QByteArray("GET") << QByteArray("/api/entries")
        << ScriptedAnswer::json(401, R"({"error":"expired"})") << R"(Exception: {"error":"expired"})"
        << QStringList{"GET /api/entries"};
    // The request itself succeeds with 200, but the second entry has a number as id and lacks the
    // other fields. The good first entry is not shown alone, and the null QString marks a message
    // whose exact text is left open.
    QTest::newRow("malformed entry fails the whole list")
        << refresh << QByteArray("GET") << QByteArray("/api/entries")
        << ScriptedAnswer::json(200, R"([{"id":"1","name":"a","url":"u","tags":[]},{"id":2}])") << QString()
        << QStringList{"GET /api/entries"};
    QTest::newRow("create refused: no reload") << createThird() << QByteArray("POST") << QByteArray("/api/entries")
                                               << ScriptedAnswer::json(400, R"({"error":"name"})")
                                               << R"(Exception: {"error":"name"})" << QStringList{"POST /api/entries"};
    QTest::newRow("save refused") << EntriesEvent(EntriesEventSaveEntry{makeEntry("2", "x")}) << QByteArray("PUT")
                                  << QByteArray("/api/entries/2") << ScriptedAnswer::text(403, "text/plain", "nope")
                                  << "Exception: nope" << QStringList{"PUT /api/entries/2"};
    // The empty body leaves nothing after the colon, so the expected text ends in a space.
    QTest::newRow("delete answered 204") << remove << QByteArray("DELETE") << QByteArray("/api/entries/2")
                                         << ScriptedAnswer::json(204, "")
                                         << "Exception: " << QStringList{"DELETE /api/entries/2"};
    // Here the delete succeeds and the reload is what fails, so both requests are expected.
    QTest::newRow("delete done, reload fails: the entry is gone all the same")
        << remove << QByteArray("GET") << QByteArray("/api/entries") << ScriptedAnswer::text(503, "text/plain", "down")
        << "Exception: down" << QStringList{"DELETE /api/entries/2", "GET /api/entries"};
}

void EntriesBlocTest::failuresDeliverTheErrorText()
{
    QFETCH(EntriesEvent, event);
    QFETCH(QByteArray, failingMethod);
    QFETCH(QByteArray, failingTarget);
    QFETCH(ScriptedAnswer, failure);
    QFETCH(QString, errorText);
    QFETCH(QStringList, requests);

    EntriesFixture f;
    f.answerEverything();
    // Overrides the standing answer for one call, so the refresh at the end of the test succeeds.
    f.server.onNext(failingMethod, failingTarget, failure);

    f.bloc.add(event);
    QTRY_COMPARE(f.recorder.texts, QStringList({loading, error}));
    const QString shown = errorOf(f.bloc.state());
    // A null text marks the rows with an open message. For them it must be non-empty and must lack
    // the "Exception" prefix of request failures.
    if (errorText.isNull()) {
        QVERIFY(!shown.isEmpty());
        QVERIFY2(!shown.startsWith("Exception"), qPrintable(shown));
    } else {
        QCOMPARE(shown, errorText);
    }
    // Has to come before the next refresh, which sends one more GET.
    QCOMPARE(f.requestLines(), requests);

    // The container stays usable: the next event starts from loading again.
    f.bloc.add(EntriesEventRefresh{});
    QTRY_COMPARE(f.recorder.texts, QStringList({loading, error, loading, data}));
}

void EntriesBlocTest::signedOutFailsWithoutSendingAnything()
{
    // This fixture stores a url and a username but no token.
    EntriesFixture f(Stored::UrlAndUsername);
    f.answerEverything();
    f.bloc.add(EntriesEventDeleteEntry{makeEntry("2", "second")});
    // Loading is still delivered before the missing token is noticed.
    QTRY_COMPARE(f.recorder.texts, QStringList({loading, error}));
    QCOMPARE(errorOf(f.bloc.state()), QStringLiteral("Exception: url or token undefined"));
    QVERIFY(f.server.requests().isEmpty());
}

void EntriesBlocTest::twoFailuresInARowAreBothDelivered()
{
    // EntriesStateError ignores its message in comparisons, so the second failure stands out
    // because loading is delivered between the two.
    EntriesFixture f;
    f.server.on("GET", "/api/entries", ScriptedAnswer::text(500, "text/plain", "first"));
    f.bloc.add(EntriesEventRefresh{});
    QTRY_COMPARE(f.recorder.texts, QStringList({loading, error}));

    // Replaces the first standing answer, so the message shows which request it came from.
    f.server.on("GET", "/api/entries", ScriptedAnswer::text(500, "text/plain", "second"));
    f.bloc.add(EntriesEventRefresh{});
    QTRY_COMPARE(f.recorder.texts, QStringList({loading, error, loading, error}));
    // Index 3 is the second error, after loading, error and loading.
    QCOMPARE(errorOf(f.recorder.states.at(3)), QStringLiteral("Exception: second"));
}

void EntriesBlocTest::overlappingLoadsShowTheListOfTheLoadStartedLast_data()
{
    QTest::addColumn<bool>("refreshLoadFinishesFirst");
    QTest::newRow("refresh's load finishes first: the newer list follows it") << true;
    QTest::newRow("create's load finishes first: the older list is not applied") << false;
}

// A refresh and a create sent back to back: both loads run, and whatever order they finish
// in, the list left on screen is the one of the load that started last (it has the new entry).
void EntriesBlocTest::overlappingLoadsShowTheListOfTheLoadStartedLast()
{
    QFETCH(bool, refreshLoadFinishesFirst);

    EntriesFixture f;
    f.answerEverything();
    if (refreshLoadFinishesFirst) {
        // The refresh gets the old list once; the POST is held, so the create can't start its
        // reload yet. Once released, that reload gets the standing answer `after`.
        f.server.onNext("GET", "/api/entries", ScriptedAnswer::json(200, entriesJson(before)));
        f.server.onNext("POST", "/api/entries",
                        ScriptedAnswer::held(ScriptedAnswer::json(200, entryJson(after.at(2)))));
        f.bloc.add(EntriesEventRefresh{});
        f.bloc.add(createThird());
        // Two events but one loading: the create's loading equals the current state and is not
        // delivered again.
        QTRY_COMPARE(f.recorder.texts, QStringList({loading, data}));
        QVERIFY(sameContent(listOf(f.bloc.state()), before));
        // The POST must have reached the server before the release, or there would be nothing to
        // let go.
        QTRY_COMPARE(f.server.heldCount(), 1);
        f.server.releaseHeld();
        QTRY_COMPARE(f.recorder.texts, QStringList({loading, data, data}));
    } else {
        f.server.onNext("GET", "/api/entries", ScriptedAnswer::held(ScriptedAnswer::json(200, entriesJson(before))));
        f.bloc.add(EntriesEventRefresh{});
        // The refresh has to take the held answer first. If the create were added earlier, its own
        // GET could use it up and the roles would be swapped.
        QTRY_COMPARE(f.server.heldCount(), 1);
        f.bloc.add(createThird());
        QTRY_COMPARE(f.recorder.texts, QStringList({loading, data}));
        f.server.releaseHeld();
        // Waits until the late, older load has been handled as well; before that, an unchanged
        // list of states would prove nothing.
        QTRY_COMPARE(f.bloc.runningHandlers(), 0);
        // Runs steps still queued, so a wrongly applied older list would show up as a third state
        // in the comparison that follows.
        drainPostedSteps();
        QCOMPARE(f.recorder.texts, QStringList({loading, data}));
    }
    QVERIFY(sameContent(listOf(f.bloc.state()), after));
}

QTEST_GUILESS_MAIN(EntriesBlocTest)
#include "EntriesBlocTest.moc"
