// Jobs over a selection (tags added or removed, entries or tags deleted) through the job
// container against a real lorvan-server, directly and through a proxy that breaks requests.
// After every job the report's counts add up to the selection, each changed record was sent
// once, records that needed no change were not sent, and the server holds what the report says.
#include "FaultProxy.h"
#include "JobRig.h"
#include "ServerProcess.h"

#include <QTest>

#include <map>
#include <mutex>
#include <set>

using namespace lorvan;
using namespace lorvan::test;

namespace {

// The longest a wait may take. Each wait ends as soon as its condition holds, so a large value
// costs time only when a test fails.
constexpr int waitMs = 120000;
// The checks below depend on the first two numbers. With 2, a request that keeps failing reaches
// the proxy three times, and 4 is the slack allowed for items already under way when a session
// expires.
const JobRunnerOptions quickRetries{4, 2, std::chrono::milliseconds(20)};

// The requests the proxy passed on or broke, by method and target, counted on its thread.
struct SentRequests {
    // The proxy's thread writes the map while the test's thread reads it, so both sides take this
    // lock.
    std::mutex lock;
    std::map<QByteArray, int> byTarget; // "PUT /api/entries/12" -> 2
    // Counts tries, not records: a DELETE that was retried once adds 2. The space after the method
    // makes the whole word match, not just its beginning.
    int total(const QByteArray &method)
    {
        std::lock_guard guard(lock);
        int count = 0;
        for (const auto &[target, times] : byTarget)
            count += target.startsWith(method + ' ') ? times : 0;
        return count;
    }
    // Looks the key up with find, not with [], so asking about a request that was not sent gives 0
    // and adds no entry to the map.
    int of(const QByteArray &target)
    {
        std::lock_guard guard(lock);
        const auto found = byTarget.find(target);
        return found == byTarget.end() ? 0 : found->second;
    }
    // Returns how often this request has been seen, this time included. A rule that acts on 1
    // therefore breaks the first try and lets the retry through.
    int note(const FaultProxy::Request &request)
    {
        std::lock_guard guard(lock);
        return ++byTarget[request.method + ' ' + request.target];
    }
};

// The tests count on the order: tags[0], tags[1] and tags[2] are "a", "b" and "c", and entries[i]
// is entry i. The entries are as they were when created; what a job changed has to be read from
// the server again.
struct Account {
    std::shared_ptr<MemorySessionStore> session;
    QList<Tag> tags;
    QList<Entry> entries;
};

// `count` entries with URLs https://bulk.example/<i>; entry i carries tag "a" when i % 3 == 0
// and tag "b" when i % 4 == 0. Tag "c" is on none.
Account filledAccount(const QString &serverUrl, int count)
{
    Account account;
    account.session = freshAccount(serverUrl);
    // The account is filled over the given session, not through a proxy, so the requests made here
    // are in no test's counts.
    ApiRepository repository(account.session, std::make_shared<HttpClient>());
    for (const char *name : {"a", "b", "c"})
        account.tags << runToEnd(repository.createNewTag(NewTag{QString::fromLatin1(name)}));
    for (int i = 0; i < count; ++i) {
        QList<Tag> tags;
        // Of 24 entries, 8 carry "a" (0, 3, ..., 21) and 6 carry "b" (0, 4, ..., 20). Entries 0
        // and 12 carry both, entry 1 carries none.
        if (i % 3 == 0)
            tags << account.tags[0];
        if (i % 4 == 0)
            tags << account.tags[1];
        account.entries << runToEnd(repository.createNewEntry(NewEntry{
            QStringLiteral("Entry %1").arg(i), QStringLiteral("https://bulk.example/%1").arg(i), QString(), tags}));
    }
    return account;
}

// Tag names of every entry the account holds, by URL.
std::map<QString, std::set<QString>> heldTags(const std::shared_ptr<MemorySessionStore> &session)
{
    // Callers pass the account's own session, not the one that leads to the proxy, so this reading
    // is neither counted nor broken by a rule.
    ApiRepository repository(session, std::make_shared<HttpClient>());
    // Two entries with one URL would count as one here. filledAccount gives each entry a URL of
    // its own, so the size of the map is the number of entries held.
    std::map<QString, std::set<QString>> held;
    for (const Entry &entry : runToEnd(repository.getEntries())) {
        std::set<QString> names;
        for (const Tag &tag : entry.tags)
            names.insert(tag.name);
        held[entry.url] = names;
    }
    return held;
}

std::set<QString> heldTagNames(const std::shared_ptr<MemorySessionStore> &session)
{
    // Asks for the tags themselves, since a tag that is on no entry, such as "c", cannot be seen
    // through heldTags.
    ApiRepository repository(session, std::make_shared<HttpClient>());
    std::set<QString> names;
    for (const Tag &tag : runToEnd(repository.getTags()))
        names.insert(tag.name);
    return names;
}

// The path as the proxy receives it. With a method and a space in front it is a key of
// SentRequests, as in "DELETE /api/entries/12".
QByteArray targetOf(const Entry &entry)
{
    return "/api/entries/" + entry.id.toUtf8();
}

// Gives null when no report comes in time, so callers check it before use. The pointer leads into
// the container's current state and holds only until that state changes. Each caller uses a new
// rig, because a report left from an earlier job would end the wait at once.
const JobReport *runToReport(JobRig &rig, const JobEvent &event)
{
    rig.jobs->add(event);
    if (!QTest::qWaitFor([&] { return std::holds_alternative<JobStateReport>(rig.jobs->state()); }, waitMs))
        return nullptr;
    return &std::get<JobStateReport>(rig.jobs->state()).report;
}

// A bulk job refuses nothing: each item is done, skipped, failed or not attempted.
void verifyBulkCountsAddUp(const JobReport &report, int selected)
{
    // A failed check in here returns from this helper only. The test is marked as failed, but its
    // remaining lines still run.
    verifyCountsAddUp(report, selected);
    QCOMPARE(report.count(ReportOutcome::Refused), 0);
}

// The URLs the report lists with this outcome.
std::set<QString> urlsWith(const JobReport &report, ReportOutcome outcome)
{
    // Looks through notDone() only, so it serves for Skipped, Failed and NotAttempted; items that
    // were done are counted with count() instead.
    std::set<QString> urls;
    for (const ReportItem &item : report.notDone()) {
        if (item.outcome == outcome)
            urls.insert(item.url);
    }
    return urls;
}

// One value for each data row of deletingEntriesUnderFaults. The proxy's rule brings about the
// first four cases; Cancel is sent by the test itself while the job runs.
enum class Fault { None, Persistent500, ResetOnce, Expired401, Cancel };

} // namespace

// Lets a Fault be stored in a test data column and fetched again. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(Fault)

class BulkJobTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests, this one before the others. A slot whose name ends
    // in _data is not a test but supplies the rows for the slot it is named after.
    void initTestCase();
    void addingTagsSavesOnlyEntriesThatLackThem();
    void removingTagsSavesOnlyEntriesThatHaveThem();
    void deletingEntriesUnderFaults_data();
    void deletingEntriesUnderFaults();
    void taggingStopsAtAnExpiredSession();
    void deletingTagsReloadsBothLists();
    void aSecondJobWaitsForTheFirst();

private:
    // One server serves the whole run. The tests stay apart because each fills an account of its
    // own, which lets them compare exact counts.
    std::unique_ptr<ServerProcess> m_server;
    // Can be called only once initTestCase has made the server.
    QString serverUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server->port()); }
};

void BulkJobTest::initTestCase()
{
    m_server = std::make_unique<ServerProcess>();
    // A failure here ends the run before any test, and the server's own message says why.
    QVERIFY2(m_server->start(), qPrintable(m_server->error()));
}

void BulkJobTest::addingTagsSavesOnlyEntriesThatLackThem()
{
    const Account account = filledAccount(serverUrl(), 24);
    SentRequests sent;
    // Every save of an entry is answered 500 once: the retry saves it, still once on the server.
    FaultProxy proxy(m_server->port(), [&sent](const FaultProxy::Request &request) {
        // The proxy answers the first PUT for an entry itself, so the server has stored nothing
        // when the retry comes.
        const int times = sent.note(request);
        return request.method == "PUT" && times == 1 ? FaultProxy::Action::Answer500 : FaultProxy::Action::Forward;
    });
    // The job works on the same account through the proxy's address, while account.session still
    // leads straight to the server for the checks.
    JobRig rig(sessionAt(account.session, proxy.baseUrl()), quickRetries);
    // The first 18 entries, the first 3 picked twice; add "a" and "b".
    QList<Entry> selection = account.entries.mid(0, 18) + account.entries.mid(0, 3);
    // Entry 3 has "a" but lacks "b", so it still needs a save; an entry is skipped only when it
    // has both.
    const QList<Tag> added = {account.tags[0], account.tags[1]};
    const JobReport *report = runToReport(rig, JobEventAddTags{selection, added});
    QVERIFY(report);
    // 21 entries were handed over, but the three picked twice count once, which leaves 18.
    verifyBulkCountsAddUp(*report, 18);

    // Entries 0 and 12 have both tags already.
    QCOMPARE(report->count(ReportOutcome::Skipped), 2);
    QCOMPARE(report->count(ReportOutcome::Done), 16);
    QCOMPARE(urlsWith(*report, ReportOutcome::Skipped),
             (std::set<QString>{QStringLiteral("https://bulk.example/0"), QStringLiteral("https://bulk.example/12")}));
    QVERIFY(report->summary().startsWith(QStringLiteral("16 of 18 saved: 2 already had the tags.")));
    // Each of the 16 entries was sent twice: once for the 500 and once for the save.
    QCOMPARE(sent.total("PUT"), 16 * 2);
    for (int i = 0; i < 24; ++i) {
        // The six entries outside the selection, 18 to 23, must not be sent either, whatever tags
        // they lack.
        const bool changes = i < 18 && i != 0 && i != 12;
        QCOMPARE(sent.of("PUT " + targetOf(account.entries[i])), changes ? 2 : 0);
    }

    const auto held = heldTags(account.session);
    for (int i = 0; i < 24; ++i) {
        std::set<QString> expected;
        // Entries 0 to 17 end with both tags and the rest keep what they had: 18 and 21 have "a",
        // 20 has "b", and 19, 22 and 23 have none.
        if (i < 18 || i % 3 == 0)
            expected.insert(QStringLiteral("a"));
        if (i < 18 || i % 4 == 0)
            expected.insert(QStringLiteral("b"));
        QCOMPARE(held.at(QStringLiteral("https://bulk.example/%1").arg(i)), expected);
    }
    // One reload of the entries; the tags themselves did not change.
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<EntriesStateData>(rig.entries->state()), waitMs);
    // Checking the size as well as the name rules out a second refresh and any other event sent to
    // the entries.
    QCOMPARE(rig.entriesEvents.size(), 1);
    QCOMPARE(countOf(rig.entriesEvents, QStringLiteral("EntriesEventRefresh")), 1);
    QCOMPARE(rig.tagEvents.size(), 0);
}

void BulkJobTest::removingTagsSavesOnlyEntriesThatHaveThem()
{
    const Account account = filledAccount(serverUrl(), 24);
    SentRequests sent;
    // Nothing is broken in this test; the proxy is there to count what the job sends.
    FaultProxy proxy(m_server->port(), [&sent](const FaultProxy::Request &request) {
        sent.note(request);
        return FaultProxy::Action::Forward;
    });
    JobRig rig(sessionAt(account.session, proxy.baseUrl()), quickRetries);
    // Remove "a" and "c" from every entry: only those with "a" (every third) are sent.
    const JobReport *report = runToReport(rig, JobEventRemoveTags{account.entries, {account.tags[0], account.tags[2]}});
    QVERIFY(report);
    verifyBulkCountsAddUp(*report, 24);
    // Entries 0, 3, ..., 21 make 8. The other 16 have neither of the two tags and are reported as
    // skipped.
    QCOMPARE(report->count(ReportOutcome::Done), 8);
    QCOMPARE(report->count(ReportOutcome::Skipped), 16);
    QCOMPARE(sent.total("PUT"), 8);
    const auto held = heldTags(account.session);
    for (int i = 0; i < 24; ++i) {
        QCOMPARE(sent.of("PUT " + targetOf(account.entries[i])), i % 3 == 0 ? 1 : 0);
        // Tags that were not named must survive. Entry 12 had "a" and "b", is saved and keeps "b";
        // entry 4 had only "b" and is not sent.
        const std::set<QString> expected = i % 4 == 0 ? std::set<QString>{QStringLiteral("b")} : std::set<QString>{};
        QCOMPARE(held.at(QStringLiteral("https://bulk.example/%1").arg(i)), expected);
    }
    QTRY_COMPARE_WITH_TIMEOUT(countOf(rig.entriesEvents, QStringLiteral("EntriesEventRefresh")), 1, waitMs);
    // The reload ends before the containers go: a request left in flight would leak its transfer.
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<EntriesStateData>(rig.entries->state()), waitMs);
    QCOMPARE(rig.tagEvents.size(), 0);
}

void BulkJobTest::deletingEntriesUnderFaults_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("no fault") << Fault::None;
    QTest::newRow("500 on two entries, always") << Fault::Persistent500;
    QTest::newRow("every fifth connection reset once") << Fault::ResetOnce;
    QTest::newRow("401 half-way") << Fault::Expired401;
    QTest::newRow("Cancel half-way") << Fault::Cancel;
}

void BulkJobTest::deletingEntriesUnderFaults()
{
    QFETCH(Fault, fault);
    // Ten entries stay outside the selection, so a job that deleted too much would show in the
    // number held.
    constexpr int total = 40;
    constexpr int selected = 30;
    const Account account = filledAccount(serverUrl(), total);
    // Written like the keys of SentRequests, so the same value serves the rule below and the
    // counts after the job.
    const QByteArray stubborn1 = "DELETE " + targetOf(account.entries[7]);
    const QByteArray stubborn2 = "DELETE " + targetOf(account.entries[21]);
    // Chosen by entry, not by arrival: a retry that happens to arrive fifth would escape the fault.
    std::set<QByteArray> resetOnce;
    // Picks entries 0, 5, 10, 15, 20 and 25, six in all.
    for (int i = 0; i < selected; i += 5)
        resetOnce.insert("DELETE " + targetOf(account.entries[i]));
    SentRequests sent;
    std::atomic<int> deletions{0};
    // The rule runs on the proxy's thread and refers to locals of this function. They are declared
    // before the proxy and so are destroyed after it, when its thread has stopped.
    FaultProxy proxy(m_server->port(), [&, fault](const FaultProxy::Request &request) {
        const int times = sent.note(request);
        if (request.method != "DELETE")
            return FaultProxy::Action::Forward;
        // Numbers the deletions by arrival. The proxy serves one connection at a time, so the
        // numbers have no gaps or ties.
        const int deletion = ++deletions;
        const QByteArray key = request.method + ' ' + request.target;
        switch (fault) {
        case Fault::Persistent500:
            return key == stubborn1 || key == stubborn2 ? FaultProxy::Action::Answer500 : FaultProxy::Action::Forward;
        case Fault::ResetOnce:
            // Both conditions are needed: the first picks the entry, the second spares its retry,
            // which then gets through.
            return resetOnce.count(key) == 1 && times == 1 ? FaultProxy::Action::Reset : FaultProxy::Action::Forward;
        case Fault::Expired401:
            // Deletions 1 to 15 reach the server and the 16th is the first to be refused, which is
            // why exactly 15 must be reported as done.
            return deletion > 15 ? FaultProxy::Action::Answer401 : FaultProxy::Action::Forward;
        case Fault::None:
        case Fault::Cancel:
            break;
        }
        return FaultProxy::Action::Forward;
    });
    JobRig rig(sessionAt(account.session, proxy.baseUrl()), quickRetries);
    bool cancelSent = false;
    // Listening starts before the job is added, so its progress is seen from the beginning.
    const Subscription subscription = rig.jobs->listen([&](const JobState &state) {
        const auto *running = std::get_if<JobStateRunning>(&state);
        // The test uses "at least 15", so it does not depend on a state being published for
        // exactly that number.
        if (fault == Fault::Cancel && running && running->done >= 15 && !cancelSent) {
            // Set before the event is added, so that a state change caused by adding it cannot
            // send a second one.
            cancelSent = true;
            rig.jobs->add(JobEventCancel{});
        }
    });
    const JobReport *report = runToReport(rig, JobEventDeleteEntries{account.entries.mid(0, selected)});
    QVERIFY(report);
    verifyBulkCountsAddUp(*report, selected);
    QCOMPARE(report->count(ReportOutcome::Skipped), 0);

    // The server holds exactly the entries the report does not call deleted.
    const auto held = heldTags(account.session);
    // With no fault 10 entries remain, with two stubborn ones 12, and after the expired session
    // 25.
    QCOMPARE(int(held.size()), total - report->count(ReportOutcome::Done));
    for (int i = 0; i < selected; ++i) {
        const QString url = QStringLiteral("https://bulk.example/%1").arg(i);
        // The two counts add to 0 or 1, as an entry has one outcome. The comparison below works
        // both ways: an entry reported as deleted must be gone, and one reported as failed or not
        // attempted must still be there.
        const bool listed = urlsWith(*report, ReportOutcome::Failed).count(url)
            + urlsWith(*report, ReportOutcome::NotAttempted).count(url);
        QCOMPARE(held.count(url) == 1, listed);
    }

    switch (fault) {
    case Fault::None:
    case Fault::ResetOnce:
        // A reset that is followed by a good retry leaves no trace in the report, so both cases
        // expect the same result.
        QCOMPARE(report->count(ReportOutcome::Done), selected);
        QCOMPARE(report->end(), JobEnd::Finished);
        if (fault == Fault::ResetOnce) {
            QCOMPARE(proxy.faults(), int(resetOnce.size()));
            for (const QByteArray &key : resetOnce)
                QCOMPARE(sent.of(key), 2);
            // 30 deletions and 6 repeats make 36 requests, so entries that were not reset went out
            // once.
            QCOMPARE(sent.total("DELETE"), selected + int(resetOnce.size()));
        }
        break;
    case Fault::Persistent500:
        QCOMPARE(report->count(ReportOutcome::Done), selected - 2);
        QCOMPARE(
            urlsWith(*report, ReportOutcome::Failed),
            (std::set<QString>{QStringLiteral("https://bulk.example/7"), QStringLiteral("https://bulk.example/21")}));
        // The text after "Exception: " is the body of the proxy's 500 answer.
        QCOMPARE(report->notDone()[0].reason, QStringLiteral("Exception: the server is overloaded"));
        // Tried three times each (two retries), and no other entry more than once.
        QCOMPARE(sent.of(stubborn1), 3);
        QCOMPARE(sent.of(stubborn2), 3);
        // 28 entries sent once and two sent three times make 34.
        QCOMPARE(sent.total("DELETE"), selected - 2 + 6);
        break;
    case Fault::Expired401:
        QCOMPARE(report->end(), JobEnd::SessionExpired);
        QCOMPARE(report->count(ReportOutcome::Done), 15);
        // Up to four items may be under way when the session is refused, so at least 11 of the 30
        // must be left unattempted.
        QVERIFY(report->count(ReportOutcome::NotAttempted) >= selected - 15 - 4);
        QVERIFY(report->summary().endsWith(QStringLiteral("The session expired; sign in again.")));
        QTRY_COMPARE_WITH_TIMEOUT(countOf(rig.authenticationEvents, QStringLiteral("AuthenticationBlocEventLogout")), 1,
                                  waitMs);
        QCOMPARE(rig.entriesEvents.size(), 0);
        // Leaves before the checks after the switch, which expect a reload and no sign-out; here
        // it is the other way round.
        return;
    case Fault::Cancel:
        QVERIFY(cancelSent);
        QCOMPARE(report->end(), JobEnd::Cancelled);
        // A lower bound, because deletions already under way when the cancel arrives may still
        // finish.
        QVERIFY(report->count(ReportOutcome::Done) >= 15);
        QVERIFY(report->count(ReportOutcome::NotAttempted) > 0);
        // The sum leaves no room for failures: what the cancel stops is reported as not attempted.
        QCOMPARE(report->count(ReportOutcome::Done) + report->count(ReportOutcome::NotAttempted), selected);
        break;
    }
    // Shared by the cases that leave the session alive. Even a cancelled job has deleted
    // something, so the list is reloaded once.
    QTRY_COMPARE_WITH_TIMEOUT(countOf(rig.entriesEvents, QStringLiteral("EntriesEventRefresh")), 1, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<EntriesStateData>(rig.entries->state()), waitMs);
    QCOMPARE(rig.entriesEvents.size(), 1);
    QCOMPARE(rig.tagEvents.size(), 0);
    QCOMPARE(rig.authenticationEvents.size(), 0);
}

void BulkJobTest::taggingStopsAtAnExpiredSession()
{
    const Account account = filledAccount(serverUrl(), 30);
    std::atomic<int> saves{0};
    FaultProxy proxy(m_server->port(), [&saves](const FaultProxy::Request &request) {
        if (request.method != "PUT")
            return FaultProxy::Action::Forward;
        // The first ten saves pass and the eleventh and later ones get 401. Any retry would take a
        // number of its own, as this counts requests and not entries.
        return ++saves > 10 ? FaultProxy::Action::Answer401 : FaultProxy::Action::Forward;
    });
    JobRig rig(sessionAt(account.session, proxy.baseUrl()), quickRetries);
    // Tag "c" is on no entry: every one of the 30 needs a save.
    const JobReport *report = runToReport(rig, JobEventAddTags{account.entries, {account.tags[2]}});
    QVERIFY(report);
    verifyBulkCountsAddUp(*report, 30);
    QCOMPARE(report->end(), JobEnd::SessionExpired);
    QCOMPARE(report->count(ReportOutcome::Done), 10);
    // Counted on the server, so the report's 10 is checked against what was really stored.
    int tagged = 0;
    for (const auto &[url, names] : heldTags(account.session))
        tagged += names.count(QStringLiteral("c")) ? 1 : 0;
    QCOMPARE(tagged, 10);
    QTRY_COMPARE_WITH_TIMEOUT(countOf(rig.authenticationEvents, QStringLiteral("AuthenticationBlocEventLogout")), 1,
                              waitMs);
    // A reload would go out with the session that was just refused, so none is expected.
    QCOMPARE(rig.entriesEvents.size(), 0);
}

void BulkJobTest::deletingTagsReloadsBothLists()
{
    const Account account = filledAccount(serverUrl(), 12);
    SentRequests sent;
    FaultProxy proxy(m_server->port(), [&sent](const FaultProxy::Request &request) {
        sent.note(request);
        return FaultProxy::Action::Forward;
    });
    JobRig rig(sessionAt(account.session, proxy.baseUrl()), quickRetries);
    // The tag "a" is given twice and must be deleted once: the report counts two items and the
    // proxy sees two DELETE requests.
    const JobReport *report = runToReport(rig, JobEventDeleteTags{{account.tags[0], account.tags[2], account.tags[0]}});
    QVERIFY(report);
    verifyBulkCountsAddUp(*report, 2);
    QCOMPARE(report->count(ReportOutcome::Done), 2);
    QCOMPARE(sent.total("DELETE"), 2);
    QCOMPARE(heldTagNames(account.session), std::set<QString>{QStringLiteral("b")});
    // Deleting a tag also takes it off the entries that carried it, which is why the entries have
    // to be reloaded along with the tags.
    for (const auto &[url, names] : heldTags(account.session))
        QVERIFY(!names.count(QStringLiteral("a")));
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<EntriesStateData>(rig.entries->state()), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<TagStateData>(rig.tags->state()), waitMs);
    QCOMPARE(rig.entriesEvents.size(), 1);
    QCOMPARE(countOf(rig.entriesEvents, QStringLiteral("EntriesEventRefresh")), 1);
    QCOMPARE(rig.tagEvents.size(), 1);
    QCOMPARE(countOf(rig.tagEvents, QStringLiteral("TagEventRefresh")), 1);
}

void BulkJobTest::aSecondJobWaitsForTheFirst()
{
    const Account account = filledAccount(serverUrl(), 8);
    // No proxy here: the outcome is read from the report and from the server alone.
    JobRig rig(account.session, quickRetries);
    rig.jobs->add(JobEventDeleteEntries{account.entries.mid(0, 4)});
    // Sent while the first runs: ignored, so the user's selection is never changed twice at once.
    rig.jobs->add(JobEventDeleteEntries{account.entries.mid(4, 4)});
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<JobStateReport>(rig.jobs->state()), waitMs);
    // The total is 4, not 8, so the second selection was not joined to the first.
    QCOMPARE(std::get<JobStateReport>(rig.jobs->state()).report.total(), 4);
    QTRY_COMPARE_WITH_TIMEOUT(countOf(rig.entriesEvents, QStringLiteral("EntriesEventRefresh")), 1, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<EntriesStateData>(rig.entries->state()), waitMs);
    // Entries 4 to 7 are left. Had the second job run as well, now or after the first, the account
    // would be empty.
    QCOMPARE(heldTags(account.session).size(), size_t(4));
}

// Runs the tests with an event loop but without a display. The generated file included below is
// needed because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(BulkJobTest)
#include "BulkJobTest.moc"
