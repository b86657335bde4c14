/*
 * Checks what registerLorvanServices puts into a ServiceRegistry: which objects a lookup makes, in
 * what order, and which first events go out with them. Each test builds its own recording store
 * and registry, so the list of created types and the store's operations start from nothing. Events
 * are handled later, from the event loop. A test can therefore look at things right after a
 * lookup, then attach its recorders or spies, and only then let the events run through
 * drainPostedSteps() or a QTRY_COMPARE.
 */
#include "registry/LorvanServices.h"
#include "registry/ServiceRegistry.h"

#include "../bloc/PostedSteps.h"
#include "../bloc/RecordingSessionStore.h"
#include "../bloc/StateRecorder.h"

#include "bloc/authentication/AuthenticationBloc.h"
#include "bloc/entries/EntriesBloc.h"
#include "bloc/jobs/JobBloc.h"
#include "bloc/login/LoginBloc.h"
#include "bloc/tags/TagBloc.h"
#include "repository/ApiRepository.h"

#include <QSignalSpy>
#include <QTest>

using namespace lorvan;

class LorvanServicesTest : public QObject {
    Q_OBJECT

private slots:
    void nothingIsMadeOrReadBeforeALookup();
    void firstLookupOfTagBlocMakesItsDependenciesFirstAndSendsFirstEvents();
    void laterLookupsMakeNothingAndSendNothing();
    void loginBlocLoadsTheStoredValuesOnItsFirstLookup();
    void jobBlocIsMadeOnItsFirstLookupAndWaitsForTheUser();
};

void LorvanServicesTest::nothingIsMadeOrReadBeforeALookup()
{
    auto store = std::make_shared<RecordingSessionStore>();
    ServiceRegistry registry;
    registerLorvanServices(registry, store);
    // Draining gives anything that registration might have posted its chance to run, so the two
    // checks below would notice it.
    drainPostedSteps();

    QVERIFY(registry.createdTypes().empty());
    QVERIFY(store->operations.isEmpty());
}

void LorvanServicesTest::firstLookupOfTagBlocMakesItsDependenciesFirstAndSendsFirstEvents()
{
    auto store = std::make_shared<RecordingSessionStore>(); // signed out: nothing goes to a server
    ServiceRegistry registry;
    registerLorvanServices(registry, store);

    auto tags = registry.get<TagBloc>();
    // The vectors are compared place by place, so the order counts as well as the set: what
    // TagBloc needs stands before it and TagBloc itself comes last.
    const std::vector<std::type_index> expected{typeid(ApiRepository), typeid(AuthenticationBloc), typeid(LinkResults),
                                                typeid(EntriesBloc), typeid(TagBloc)};
    QVERIFY(registry.createdTypes() == expected);
    QVERIFY(!registry.isCreated<LoginBloc>());
    // The first events are sent, not yet handled.
    QVERIFY(store->operations.isEmpty());

    // The recorders go on before the event loop runs. Attached later, they would miss the Loading
    // states that the first events bring.
    StateRecorder authentication(*registry.get<AuthenticationBloc>());
    StateRecorder entries(*registry.get<EntriesBloc>());
    StateRecorder tagStates(*tags);
    // Must be set before the event loop runs, as the warning comes while the events are handled.
    // The test also fails if the message never appears.
    QTest::ignoreMessage(QtWarningMsg, "general exception");

    // Each container handles its own first event: the check of the stored token and the
    // two loads, which fail here for want of a session.
    QTRY_COMPARE(tagStates.texts, QStringList({"TagStateLoading", "TagStateError"}));
    QTRY_COMPARE(entries.texts, QStringList({"EntriesStateLoading", "EntriesStateError"}));
    QTRY_COMPARE(authentication.texts, QStringList({"AuthenticationBlocStateLoggedOut"}));
    // Only the first operation is pinned down; the order of later ones is left open.
    QCOMPARE(store->operations.first(), QStringLiteral("read token"));
}

void LorvanServicesTest::laterLookupsMakeNothingAndSendNothing()
{
    auto store = std::make_shared<RecordingSessionStore>();
    ServiceRegistry registry;
    registerLorvanServices(registry, store);
    QTest::ignoreMessage(QtWarningMsg, "general exception");
    auto tags = registry.get<TagBloc>();
    auto login = registry.get<LoginBloc>();
    drainPostedSteps();
    // A copy, not a reference, so a type made by the later lookups would show as a difference.
    const auto created = registry.createdTypes();

    // The first events were drained above, so these spies count only what the repeated lookups
    // send.
    QSignalSpy authenticationEvents(registry.get<AuthenticationBloc>().get(), &BlocBase::eventAdded);
    QSignalSpy entriesEvents(registry.get<EntriesBloc>().get(), &BlocBase::eventAdded);
    QSignalSpy tagEvents(tags.get(), &BlocBase::eventAdded);
    QSignalSpy loginEvents(login.get(), &BlocBase::eventAdded);
    const qsizetype operations = store->operations.size();

    QCOMPARE(registry.get<TagBloc>(), tags);
    QCOMPARE(registry.get<LoginBloc>(), login);
    QCOMPARE(registry.get<AuthenticationBloc>().get(), registry.get<AuthenticationBloc>().get());
    QCOMPARE(registry.get<ApiRepository>(), registry.get<ApiRepository>());
    // Handles anything the lookups may have queued, so that its store operations would show in the
    // last check.
    drainPostedSteps();

    QVERIFY(registry.createdTypes() == created);
    // Counts cannot be negative, so the sum is zero only if all four are.
    QCOMPARE(authenticationEvents.count() + entriesEvents.count() + tagEvents.count() + loginEvents.count(), 0);
    QCOMPARE(store->operations.size(), operations);
}

void LorvanServicesTest::loginBlocLoadsTheStoredValuesOnItsFirstLookup()
{
    auto store = std::make_shared<RecordingSessionStore>();
    // Filled in before the lookup, since the first events read these values. The stored token is
    // what makes the authentication state LoggedIn here, where the empty store above gave
    // LoggedOut.
    store->setValue(SessionKey::Url, QStringLiteral("https://links.example/"));
    store->setValue(SessionKey::Username, QStringLiteral("ann"));
    store->setValue(SessionKey::Token, QStringLiteral("t0k3n"));
    ServiceRegistry registry;
    registerLorvanServices(registry, store);

    auto login = registry.get<LoginBloc>();
    const std::vector<std::type_index> expected{typeid(ApiRepository), typeid(AuthenticationBloc), typeid(LoginBloc)};
    QVERIFY(registry.createdTypes() == expected);
    StateRecorder loginStates(*login);
    StateRecorder authentication(*registry.get<AuthenticationBloc>());

    QTRY_COMPARE(loginStates.texts,
                 QStringList({"LoginStateInitialData { url: https://links.example/, username: ann }"}));
    QTRY_COMPARE(authentication.texts, QStringList({"AuthenticationBlocStateLoggedIn"}));

    // The registry still answers a lookup after closeAll(), and what it hands back is closed.
    registry.closeAll();
    QVERIFY(login->isClosed());
    QVERIFY(registry.get<AuthenticationBloc>()->isClosed());
}

void LorvanServicesTest::jobBlocIsMadeOnItsFirstLookupAndWaitsForTheUser()
{
    auto store = std::make_shared<RecordingSessionStore>();
    ServiceRegistry registry;
    registerLorvanServices(registry, store);
    QTest::ignoreMessage(QtWarningMsg, "general exception");
    auto tags = registry.get<TagBloc>();
    drainPostedSteps();
    QVERIFY(!registry.isCreated<JobBloc>());

    auto jobs = registry.get<JobBloc>();
    // The newest type stands at the end of the list, after those that the TagBloc lookup made.
    QCOMPARE(registry.createdTypes().back(), std::type_index(typeid(JobBloc)));
    QCOMPARE(registry.get<JobBloc>(), jobs);
    StateRecorder jobStates(*jobs);
    drainPostedSteps();
    // No first event: a job starts only when the user asks for one.
    QVERIFY(jobStates.texts.isEmpty());
    QVERIFY(std::holds_alternative<JobStateIdle>(jobs->state()));
}

QTEST_GUILESS_MAIN(LorvanServicesTest)
#include "LorvanServicesTest.moc"
