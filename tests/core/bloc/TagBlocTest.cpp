/*
 * Sends events to a tag container and checks what comes out: the states it delivers, the requests
 * that reach a local HTTP server, and the events it passes to the authentication and entries
 * containers. Each test builds its own fixture, scripts the server's answers, adds an event and
 * lets the event loop run until the expected states have been recorded. The handlers are
 * coroutines, so nothing can be read right after add(). Checks that something did not happen come
 * after the handlers have ended or their posted steps have run.
 */
#include "ServerFixture.h"
#include "StateRecorder.h"

#include "bloc/ListContent.h"
#include "bloc/authentication/AuthenticationBloc.h"
#include "bloc/entries/EntriesBloc.h"
#include "bloc/tags/TagBloc.h"
#include "repository/exceptions/SessionExpiredException.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace lorvan;
using test::ScriptedAnswer;

// QTest keeps the values of data columns in QVariant, so both types need a metatype. The macro has
// to stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(lorvan::TagEvent)
Q_DECLARE_METATYPE(lorvan::test::ScriptedAnswer)

namespace {

// The text of a data or error state is only its class name, so comparing recorded texts checks the
// kind and order of states. Their contents are checked apart, through listOf() and errorOf().
const QString initial = QStringLiteral("TagStateInitial");
const QString loading = QStringLiteral("TagStateLoading");
const QString data = QStringLiteral("TagStateData");
const QString error = QStringLiteral("TagStateError");

// The second list is the first plus one tag, so a test can tell from the content which answer was
// applied.
const QList<Tag> before{Tag{"1", "news"}, Tag{"2", "tools"}};
const QList<Tag> after{Tag{"1", "news"}, Tag{"2", "tools"}, Tag{"3", "music"}};

// A tag container wired to real authentication and entries containers on one repository.
struct TagFixture : ServerFixture {
    // The members are made before this body runs, so the recorders and spies already listen when
    // the login is added.
    explicit TagFixture(Stored stored = Stored::SignedIn)
        : ServerFixture(stored)
    {
        authentication->add(AuthenticationBlocEventLogin{});
        drainPostedSteps();
        // Drops the login's own event, so tests count only what the tag container causes. The
        // recorded authentication states are kept, so a signed-in test finds the logged-in state
        // first.
        authenticationEvents.clear();
    }

    // A test may script one of these routes again afterwards, and its later answer then takes
    // over.
    void answerEverything()
    {
        server.on("GET", "/api/tags", ScriptedAnswer::json(200, tagsJson(after)));
        server.on("POST", "/api/tags", ScriptedAnswer::json(200, tagJson(after.at(2))));
        // Answers with the old name "tools" even when the test renames the tag to "gadgets". The
        // delivered list comes from the GET that follows, not from this body.
        server.on("PUT", "/api/tags/2", ScriptedAnswer::json(200, tagJson(after.at(1))));
        server.on("DELETE", "/api/tags/2", ScriptedAnswer::json(200, ""));
        server.on("GET", "/api/entries", ScriptedAnswer::json(200, "[]"));
    }

    // Members go in reverse order: spies and recorders first, then the tag container, then the two
    // containers it was given, and the server and store of the base last. Keep that order when
    // adding members.
    std::shared_ptr<AuthenticationBloc> authentication = std::make_shared<AuthenticationBloc>(repository);
    std::shared_ptr<EntriesBloc> entries = std::make_shared<EntriesBloc>(repository);
    TagBloc bloc{repository, authentication, entries};
    StateRecorder<TagBloc> recorder{bloc};
    StateRecorder<AuthenticationBloc> authenticationStates{*authentication};
    // The first argument of each recorded signal is the event's name, which the tests compare as
    // text.
    QSignalSpy authenticationEvents{authentication.get(), &BlocBase::eventAdded};
    QSignalSpy entriesEvents{entries.get(), &BlocBase::eventAdded};
};

// Throws std::bad_variant_access for any other state, so wait for the data state first. The
// reference points into the given state and is good only as long as that state lives.
const QList<Tag> &listOf(const TagState &state)
{
    return std::get<TagStateData>(state).tags;
}

QString errorOf(const TagState &state)
{
    return std::get<TagStateError>(state).error;
}

} // namespace

class TagBlocTest : public QObject {
    Q_OBJECT

private slots:
    void everyEventDeliversLoadingThenTheReloadedList_data();
    void everyEventDeliversLoadingThenTheReloadedList();
    void deletedTagReloadsTheEntriesBeforeTheTags();
    void failedDeleteDoesNotReloadTheEntries();
    void deleteWhoseReloadFailsStillReloadsTheEntries();
    void expiredSessionOnRefreshSignsTheUserOut();
    void expiredSessionAfterAChangeIsAnOrdinaryError_data();
    void expiredSessionAfterAChangeIsAnOrdinaryError();
    void otherRefreshFailuresAreGeneralErrors_data();
    void otherRefreshFailuresAreGeneralErrors();
    void overlappingRefreshesDeliverOnlyDifferentLists_data();
    void overlappingRefreshesDeliverOnlyDifferentLists();
    void createOverlappingARefreshEndsWithTheNewerList();
};

// Each row gives an event and the requests it must cause, in order. A change sends its own request
// first and then the same GET as a refresh.
void TagBlocTest::everyEventDeliversLoadingThenTheReloadedList_data()
{
    QTest::addColumn<TagEvent>("event");
    QTest::addColumn<QStringList>("requests");

    QTest::newRow("refresh") << TagEvent(TagEventRefresh{}) << QStringList{"GET /api/tags"};
    QTest::newRow("create") << TagEvent(TagEventCreateTag{NewTag{"music"}})
                            << QStringList{"POST /api/tags", "GET /api/tags"};
    QTest::newRow("rename") << TagEvent(TagEventSaveTag{Tag{"2", "gadgets"}})
                            << QStringList{"PUT /api/tags/2", "GET /api/tags"};
}

void TagBlocTest::everyEventDeliversLoadingThenTheReloadedList()
{
    QFETCH(TagEvent, event);
    QFETCH(QStringList, requests);

    TagFixture f;
    f.answerEverything();
    // The recorder reports only states delivered after it began to listen, so the initial state is
    // checked here and is missing from its texts.
    QCOMPARE(toText(f.bloc.state()), initial);

    f.bloc.add(event);
    QTRY_COMPARE(f.recorder.texts, QStringList({loading, data}));
    QVERIFY(sameContent(listOf(f.bloc.state()), after));
    QCOMPARE(f.requestLines(), requests);
    // Creating and renaming leave the entries alone.
    QCOMPARE(f.entriesEvents.count(), 0);
}

void TagBlocTest::deletedTagReloadsTheEntriesBeforeTheTags()
{
    TagFixture f;
    f.answerEverything();
    QStringList requestsWhenEntriesAsked;
    // Takes the request lines at the moment the entries container gets its event, which fixes the
    // order of the two. A look after the test's wait would already show the GET as well.
    QObject::connect(f.entries.get(), &BlocBase::eventAdded, f.entries.get(),
                     [&](const QString &) { requestsWhenEntriesAsked = f.requestLines(); });

    f.bloc.add(TagEventDeleteTag{Tag{"2", "tools"}});
    QTRY_COMPARE(f.recorder.texts, QStringList({loading, data}));
    QCOMPARE(f.entriesEvents.count(), 1);
    QCOMPARE(f.entriesEvents.at(0).at(0).toString(), QStringLiteral("EntriesEventRefresh"));
    // Sent once the server confirmed the deletion, before the tag list was asked for again.
    QCOMPARE(requestsWhenEntriesAsked, QStringList({"DELETE /api/tags/2"}));
    QTRY_COMPARE(f.server.requestsTo("GET", "/api/entries").size(), 1);
    // The entries' reload ends before the containers go, or its request outlives them.
    QTRY_COMPARE(f.entries->runningHandlers(), 0);
}

void TagBlocTest::failedDeleteDoesNotReloadTheEntries()
{
    TagFixture f;
    f.answerEverything();
    f.server.on("DELETE", "/api/tags/2", ScriptedAnswer::text(404, "text/plain", "no such tag"));

    f.bloc.add(TagEventDeleteTag{Tag{"2", "tools"}});
    QTRY_COMPARE(f.recorder.texts, QStringList({loading, error}));
    QCOMPARE(errorOf(f.bloc.state()), QStringLiteral("Exception: no such tag"));
    QCOMPARE(f.entriesEvents.count(), 0);
    // The failed request is the only one: without a confirmed deletion the tags are not loaded
    // again either.
    QCOMPARE(f.requestLines(), QStringList({"DELETE /api/tags/2"}));
}

// The entries depend on the deletion, which succeeded, and not on the tag list that could not be
// loaded afterwards.
void TagBlocTest::deleteWhoseReloadFailsStillReloadsTheEntries()
{
    TagFixture f;
    f.answerEverything();
    f.server.on("GET", "/api/tags", ScriptedAnswer::text(500, "text/plain", "down"));

    f.bloc.add(TagEventDeleteTag{Tag{"2", "tools"}});
    QTRY_COMPARE(f.recorder.texts, QStringList({loading, error}));
    QCOMPARE(errorOf(f.bloc.state()), QStringLiteral("Exception: down"));
    QCOMPARE(f.entriesEvents.count(), 1);
    QTRY_COMPARE(f.entries->runningHandlers(), 0);
}

void TagBlocTest::expiredSessionOnRefreshSignsTheUserOut()
{
    TagFixture f;
    f.answerEverything();
    f.server.on("GET", "/api/tags", ScriptedAnswer::json(401, R"({"error":"expired"})"));
    QCOMPARE(f.authenticationStates.texts, QStringList({"AuthenticationBlocStateLoggedIn"}));

    // Has to be set before the warning is logged. It also fails the test if the warning never
    // comes.
    QTest::ignoreMessage(QtWarningMsg, "Session Expired exception");
    f.bloc.add(TagEventRefresh{});
    QTRY_COMPARE(f.recorder.texts, QStringList({loading, initial}));
    // The logout runs in the other container's own handler, so it may end after the tag state is
    // back to initial and needs its own wait.
    QTRY_COMPARE(f.authenticationStates.texts,
                 QStringList({"AuthenticationBlocStateLoggedIn", "AuthenticationBlocStateLoggedOut"}));
    QCOMPARE(f.authenticationEvents.count(), 1);
    QCOMPARE(f.authenticationEvents.at(0).at(0).toString(), QStringLiteral("AuthenticationBlocEventLogout"));
    // Signing out removes the token but keeps the server's URL.
    QVERIFY(!f.store->value(SessionKey::Token));
    QCOMPARE(f.store->value(SessionKey::Url), f.server.baseUrl());
}

void TagBlocTest::expiredSessionAfterAChangeIsAnOrdinaryError_data()
{
    QTest::addColumn<TagEvent>("event");
    QTest::newRow("create") << TagEvent(TagEventCreateTag{NewTag{"music"}});
    QTest::newRow("rename") << TagEvent(TagEventSaveTag{Tag{"2", "gadgets"}});
    QTest::newRow("delete") << TagEvent(TagEventDeleteTag{Tag{"2", "tools"}});
}

// The change itself succeeds and only the reload gets the 401. Unlike a plain refresh, this shows
// the error and leaves the user signed in.
void TagBlocTest::expiredSessionAfterAChangeIsAnOrdinaryError()
{
    QFETCH(TagEvent, event);

    TagFixture f;
    f.answerEverything();
    f.server.on("GET", "/api/tags", ScriptedAnswer::json(401, ""));
    // Every warning fails the test, so the one that a refresh logs for an expired session must not
    // appear here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));

    f.bloc.add(event);
    QTRY_COMPARE(f.recorder.texts, QStringList({loading, error}));
    QCOMPARE(errorOf(f.bloc.state()), SessionExpiredException().text());
    // Runs what is still posted, so that a logout sent late would be counted below.
    drainPostedSteps();
    QCOMPARE(f.authenticationEvents.count(), 0);
    QVERIFY(f.store->value(SessionKey::Token));
}

void TagBlocTest::otherRefreshFailuresAreGeneralErrors_data()
{
    QTest::addColumn<Stored>("stored");
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<QString>("errorText"); // null: any text that is not a request failure

    // Without a token the load fails before any request is made, so the scripted answer is never
    // used.
    QTest::newRow("signed out: nothing sent")
        << Stored::UrlAndUsername << ScriptedAnswer::json(200, "[]") << "Exception: url or token undefined";
    QTest::newRow("server error") << Stored::SignedIn << ScriptedAnswer::text(500, "text/plain", "oops")
                                  << "Exception: oops";
    QTest::newRow("list of the wrong shape")
        << Stored::SignedIn << ScriptedAnswer::json(200, R"({"tags":[]})") << QString();
}

void TagBlocTest::otherRefreshFailuresAreGeneralErrors()
{
    QFETCH(Stored, stored);
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QString, errorText);

    TagFixture f(stored);
    f.server.on("GET", "/api/tags", answer);

    QTest::ignoreMessage(QtWarningMsg, "general exception");
    f.bloc.add(TagEventRefresh{});
    QTRY_COMPARE(f.recorder.texts, QStringList({loading, error}));
    const QString shown = errorOf(f.bloc.state());
    if (errorText.isNull())
        QVERIFY2(!shown.isEmpty() && !shown.startsWith("Exception"), qPrintable(shown));
    else
        QCOMPARE(shown, errorText);
    QCOMPARE(f.authenticationEvents.count(), 0);
    if (stored != Stored::SignedIn)
        QVERIFY(f.server.requests().isEmpty());
}

void TagBlocTest::overlappingRefreshesDeliverOnlyDifferentLists_data()
{
    QTest::addColumn<QList<Tag>>("second");
    QTest::addColumn<QStringList>("delivered");

    QTest::newRow("same list: delivered once") << before << QStringList{loading, data};
    QTest::newRow("different list: both, in finishing order") << after << QStringList{loading, data, data};
    // The copy detaches when it is changed, so the shared list keeps its name. Only a name differs
    // here, not an id or the length.
    QList<Tag> renamed = before;
    renamed[1].name = "gadgets";
    QTest::newRow("a renamed tag counts as different") << renamed << QStringList{loading, data, data};
}

void TagBlocTest::overlappingRefreshesDeliverOnlyDifferentLists()
{
    QFETCH(QList<Tag>, second);
    QFETCH(QStringList, delivered);

    TagFixture f;
    // This answer serves the next GET only, and the server holds it back. Later GETs get the
    // answer scripted below.
    f.server.onNext("GET", "/api/tags", ScriptedAnswer::held(ScriptedAnswer::json(200, tagsJson(before))));
    f.server.on("GET", "/api/tags", ScriptedAnswer::json(200, tagsJson(second)));

    // The second refresh starts while the first waits for the server, and is itself kept
    // waiting in the session store until the first load has been applied.
    f.bloc.add(TagEventRefresh{});
    QTRY_COMPARE(f.server.heldCount(), 1);
    // Set only now, when the first refresh has already read the store, so the hold catches the
    // second one alone.
    f.store->holdReads();
    const qsizetype readsBefore = f.store->operations.size();
    f.bloc.add(TagEventRefresh{});
    // The store notes a read as it begins, so a longer list shows that the second handler has
    // started and reached the store.
    QTRY_VERIFY(f.store->operations.size() > readsBefore);

    f.server.releaseHeld();
    QTRY_COMPARE(f.recorder.texts, QStringList({loading, data}));
    QVERIFY(sameContent(listOf(f.bloc.state()), before));

    f.store->releaseReads();
    // With an equal second list no new state is delivered, so only the end of the handlers tells
    // when to look.
    QTRY_COMPARE(f.bloc.runningHandlers(), 0);
    drainPostedSteps();
    QCOMPARE(f.recorder.texts, delivered);
    QVERIFY(sameContent(listOf(f.bloc.state()), second));
}

void TagBlocTest::createOverlappingARefreshEndsWithTheNewerList()
{
    // Here the refresh takes the held answer with two tags, while the GET after the create takes
    // the usual one with three.
    TagFixture f;
    f.answerEverything();
    f.server.onNext("GET", "/api/tags", ScriptedAnswer::held(ScriptedAnswer::json(200, tagsJson(before))));

    f.bloc.add(TagEventRefresh{});
    QTRY_COMPARE(f.server.heldCount(), 1);
    f.bloc.add(TagEventCreateTag{NewTag{"music"}});
    // Loading appears once although two events were added.
    QTRY_COMPARE(f.recorder.texts, QStringList({loading, data}));
    QVERIFY(sameContent(listOf(f.bloc.state()), after));

    // The refresh's older list arrives last and is not applied.
    f.server.releaseHeld();
    QTRY_COMPARE(f.bloc.runningHandlers(), 0);
    drainPostedSteps();
    QCOMPARE(f.recorder.texts, QStringList({loading, data}));
    QVERIFY(sameContent(listOf(f.bloc.state()), after));
}

// Gives the tests a QCoreApplication, which the event loop needs, without any GUI.
QTEST_GUILESS_MAIN(TagBlocTest)
#include "TagBlocTest.moc"
