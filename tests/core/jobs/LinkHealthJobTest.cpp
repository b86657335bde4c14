// The link health jobs through the job container: links checked against real local sites
// while a real lorvan-server (behind a proxy that counts and breaks requests) is never asked,
// moved entries saved with their new addresses under faults, and results forgotten when the
// entries holding their links are deleted. Every report's counts add up, and the server and
// the kept results hold what the report says.
#include "FaultProxy.h"
#include "JobRig.h"
#include "LocalWeb.h"
#include "ServerProcess.h"
#include "TestHttpServer.h"

#include "domain/UrlNormalisation.h"
#include "linkhealth/LinkChecker.h"
#include "linkhealth/NetworkWatch.h"
#include "registry/LorvanServices.h"
#include "registry/ServiceRegistry.h"
#include "storage/LinkHealthStore.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <map>
#include <mutex>
#include <set>

using namespace lorvan;
using namespace lorvan::test;
using namespace std::chrono_literals;

namespace {

// Sends events to a JobBloc wired to its real containers and compares up to three accounts of the
// outcome: the job's report, what the server holds and what LinkHealthStore kept on disk. A
// typical test makes a fresh account, records earlier results where it needs them, builds a
// JobRig, sends an event through runToReport and then reads server and store through objects of
// its own. Results are kept by server address and user name, so a test that goes through a proxy
// must record and read them under the proxy's address. All tests share the server and data folder
// that initTestCase sets up.
constexpr int waitMs = 120000;
// Four requests at once and two more tries after a failed one; the counts of saves expected under
// faults follow from the retries.
const JobRunnerOptions quickRetries{4, 2, std::chrono::milliseconds(20)};

// The platform says what `network` is told (nothing, unless a test tells it).
LinkCheckOptions quickChecks(std::shared_ptr<NetworkWatch> network = std::make_shared<NetworkWatch>())
{
    LinkCheckOptions options;
    options.retryPause = 50ms;
    // The default argument is made anew for each call, so what one test tells its network watch
    // does not reach another.
    options.network = std::move(network);
    return options;
}

// A report's counts as shown: "Broken 2", ..., "Total 6".
QStringList shownCounts(const JobReport &report)
{
    // The report's own order is kept, so comparing this list checks the order of the counts as
    // well as their numbers.
    QStringList shown;
    for (const ReportCount &count : report.counts())
        shown << count.label + u' ' + QString::number(count.count);
    return shown;
}

QString byName(const QString &url)
{
    // The same local site, but reached through a name that has to be looked up. QString::replace
    // changes the string it is called on, hence the copy. Whether a name was looked up in a run
    // decides whether an unknown name is blamed on the site or on this computer.
    return QString(url).replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
}

// The requests the proxy saw, by method, counted on its thread.
struct SentRequests {
    // Guards byMethod, which the proxy's thread writes through note while the test's thread reads
    // it through of and total.
    std::mutex lock;
    std::map<QByteArray, int> byMethod;
    int note(const FaultProxy::Request &request)
    {
        std::lock_guard guard(lock);
        return ++byMethod[request.method];
    }
    int of(const QByteArray &method)
    {
        std::lock_guard guard(lock);
        // Looked up with find, as operator[] would add an entry for a method that was only asked
        // about.
        const auto found = byMethod.find(method);
        return found == byMethod.end() ? 0 : found->second;
    }
    int total()
    {
        std::lock_guard guard(lock);
        int count = 0;
        for (const auto &[method, times] : byMethod)
            count += times;
        return count;
    }
};

// The entries are as the server returned them, with their ids, in the order of the links given to
// accountWith, so entries[i] is the one made from urls[i].
struct Account {
    std::shared_ptr<MemorySessionStore> session;
    QList<Entry> entries;
    // Needs a session that holds a user name, as the value is dereferenced unchecked. A test that
    // signs out therefore works on a copy of the session.
    QString user() const { return *session->value(SessionKey::Username); }
};

// Entries named "Entry <i>" with the given links, notes "Notes <i>" and the tag "kept".
Account accountWith(const QString &serverUrl, const QStringList &urls)
{
    Account account;
    account.session = freshAccount(serverUrl);
    // Goes to the server directly even when the test puts a proxy in front of its rig, so the
    // requests that set up the account are neither counted nor broken there.
    ApiRepository repository(account.session, std::make_shared<HttpClient>());
    const Tag tag = runToEnd(repository.createNewTag(NewTag{QStringLiteral("kept")}));
    // Created one after the other, each awaited, so that the position in the list matches the
    // number in the name.
    for (qsizetype i = 0; i < urls.size(); ++i)
        account.entries << runToEnd(repository.createNewEntry(
            NewEntry{QStringLiteral("Entry %1").arg(i), urls[i], QStringLiteral("Notes %1").arg(i), {tag}}));
    return account;
}

std::map<QString, Entry> heldEntries(const std::shared_ptr<MemorySessionStore> &session)
{
    // A repository of its own reads what the server holds, not what a container has in memory. The
    // map is keyed by id because the jobs change an entry's address, while its id stays.
    ApiRepository repository(session, std::make_shared<HttpClient>());
    std::map<QString, Entry> held;
    for (const Entry &entry : runToEnd(repository.getEntries()))
        held[entry.id] = entry;
    return held;
}

StoredLinkHealth result(const QString &url, StoredLinkClass linkClass, const QDateTime &checkedAt,
                        const QString &finalUrl = QString())
{
    // The status is 301 for a moved link and 200 for the other classes, Gone among them; the tests
    // go by the class and do not compare the status.
    return StoredLinkHealth{url,
                            linkClass,
                            linkClass == StoredLinkClass::Moved ? 301 : 200,
                            finalUrl,
                            QStringLiteral("Kept by the test."),
                            checkedAt};
}

// Runs the job and gives its report (not the one of a job before it).
const JobReport *runToReport(JobRig &rig, const JobEvent &event)
{
    // The report of an earlier job may still be the current state, and waiting for just a report
    // would return that one. Its number is copied now because the pointer does not outlast the
    // next state; 0 stands for no earlier report.
    const auto *earlier = std::get_if<JobStateReport>(&rig.jobs->state());
    const quint64 before = earlier ? earlier->job : 0;
    rig.jobs->add(event);
    const auto ended = [&] {
        const auto *report = std::get_if<JobStateReport>(&rig.jobs->state());
        return report && report->job != before;
    };
    // A job that ends in JobStateFailed has no report, so this waits the full time and gives null.
    // The test that expects a failure watches the state itself.
    if (!QTest::qWaitFor(ended, waitMs))
        return nullptr;
    // Points into the container's current state, so it must be read before the next job is started
    // on the same rig.
    return &std::get<JobStateReport>(rig.jobs->state()).report;
}

const ReportItem *noteOf(const JobReport &report, const QString &url)
{
    // Compares the address as written, without normalising it. Null means that the report has no
    // note on that link, which is what the tests expect of one that is fine.
    for (const ReportItem &item : report.notes()) {
        if (item.url == url)
            return &item;
    }
    return nullptr;
}

ScriptedAnswer page(int status)
{
    return ScriptedAnswer::text(status, "text/html", "<title>t</title>");
}

ScriptedAnswer movedTo(const QByteArray &location)
{
    // The Location may be a path: "/new" is taken relative to the address that was asked, so the
    // address kept for such a link is the site's base with "/new" behind it.
    ScriptedAnswer moved = ScriptedAnswer::text(301, "text/html", "");
    moved.headers = {{"Location", location}};
    return moved;
}

// What the proxy does to saves; other requests pass. Every10th500 goes by the running number of
// saves, ResetOnce by the entry and its first try, and Expired401 refuses everything from the
// thirteenth save on.
enum class Fault { None, Every10th500, ResetOnce, Expired401 };

} // namespace

// QTest keeps a data column's values as QVariant, which needs the type to be known as a metatype.
Q_DECLARE_METATYPE(Fault)

class LinkHealthJobTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void checksFromThisMachineOnly_data();
    void checksFromThisMachineOnly();
    void cancelKeepsWhatWasChecked();
    void savesMovedEntriesUnderFaults_data();
    void savesMovedEntriesUnderFaults();
    void deletingForgetsLinksNoEntryHas_data();
    void deletingForgetsLinksNoEntryHas();
    void resultsFollowTheAccount();
    void checkFailsWhenResultsCannotBeKept();
    void signingOutClosesTheResults();
    void theReportCountsLinks();
    void offlineJudgesNoLinkAndKeepsTheirResults_data();
    void offlineJudgesNoLinkAndKeepsTheirResults();
    void partlyJudgedSaysItsCountsFirst();
    void newAddressesNeverMakeTwoEntriesOne();

private:
    // One server for all the tests; they stay apart because each makes accounts of its own. Null
    // until initTestCase has run, and serverUrl dereferences it.
    std::unique_ptr<ServerProcess> m_server;
    QTemporaryDir m_data;
    QString serverUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server->port()); }
};

void LinkHealthJobTest::initTestCase()
{
    // The kept results go to a folder of the test's own.
    QVERIFY(m_data.isValid());
    // Set before a store is opened, as the place of the kept results follows from it.
    // checkFailsWhenResultsCannotBeKept points it elsewhere for a while and puts it back.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    m_server = std::make_unique<ServerProcess>();
    QVERIFY2(m_server->start(), qPrintable(m_server->error()));
}

void LinkHealthJobTest::checksFromThisMachineOnly_data()
{
    QTest::addColumn<bool>("all");
    QTest::newRow("links checked in the last 7 days skipped") << false;
    QTest::newRow("all the links") << true;
}

void LinkHealthJobTest::checksFromThisMachineOnly()
{
    QFETCH(bool, all);
    TestHttpServer web;
    web.on("HEAD", "/ok/0", page(200));
    web.on("HEAD", "/gone", page(404));
    web.on("HEAD", "/old", movedTo("/new"));
    web.on("HEAD", "/new", page(200));
    web.on("HEAD", "/recent", page(200));
    web.on("HEAD", "/stale", page(200));
    const QString base = web.baseUrl();
    // Entries 0 and 4 have one link between them, written differently.
    const QString shared = base + QStringLiteral("/ok/0");
    const QString sharedAgain
        = QString(base).replace(QStringLiteral("http://"), QStringLiteral("HTTP://")) + QStringLiteral("/ok/0");
    const QStringList urls{
        shared,      base + QStringLiteral("/gone"), base + QStringLiteral("/old"), base + QStringLiteral("/recent"),
        sharedAgain, base + QStringLiteral("/stale")};
    const Account account = accountWith(serverUrl(), urls);

    SentRequests sent;
    FaultProxy proxy(m_server->port(), [&sent](const FaultProxy::Request &request) {
        sent.note(request);
        return FaultProxy::Action::Forward;
    });
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Kept under the proxy's address, because that is the server address in the rig's session;
    // under the server's own address the job would not find them.
    LinkHealthStore::forAccount(proxy.baseUrl(), account.user())
        .record({result(urls[3], StoredLinkClass::Ok, now.addDays(-3)),
                 result(urls[5], StoredLinkClass::Gone, now.addDays(-8))});

    JobRig rig(sessionAt(account.session, proxy.baseUrl()), quickRetries, true, quickChecks());
    std::set<QString> steps;
    const Subscription subscription = rig.jobs->listen([&steps](const JobState &state) {
        if (const auto *running = std::get_if<JobStateRunning>(&state))
            steps.insert(running->step);
    });
    // The first entry picked twice.
    const JobReport *report = runToReport(rig, JobEventCheckLinks{account.entries + account.entries.mid(0, 1), all});
    QVERIFY(report);
    // One unit, the link: entries 0 and 4 have one.
    verifyCountsAddUp(*report, 5);
    QCOMPARE(report->end(), JobEnd::Finished);
    QCOMPARE(report->count(ReportOutcome::Skipped), all ? 0 : 1);
    // Done means that the link was judged, not that it is fine. The broken and the moved one count
    // too: with the recent link skipped, 1 broken, 1 moved and 2 fine make 4.
    QCOMPARE(report->count(ReportOutcome::Done), all ? 5 : 4);
    if (!all) {
        QCOMPARE(report->notDone().first().url, urls[3]);
        QCOMPARE(
            report->summary(),
            QStringLiteral("4 of 5 links checked: 1 broken, 1 moved, 2 fine, 1 skipped (checked in the last 7 days)."));
    } else {
        QCOMPARE(report->summary(), QStringLiteral("5 links checked: 1 broken, 1 moved, 3 fine."));
    }
    // A set, since the same step is delivered many times as the progress moves; it must be the
    // only step the job names.
    QCOMPARE(steps, std::set<QString>{QStringLiteral("Checking links")});
    // Each link asked once; the one checked three days ago only when all were asked for.
    QCOMPARE(web.requestsTo("HEAD", "/ok/0").size(), 1);
    QCOMPARE(web.requestsTo("HEAD", "/recent").size(), all ? 1 : 0);
    QCOMPARE(web.requestsTo("HEAD", "/stale").size(), 1);
    // A link that is not OK says what it is and why; an OK one says nothing.
    QVERIFY(noteOf(*report, urls[1]) && noteOf(*report, urls[1])->word == QStringLiteral("Broken"));
    QVERIFY(noteOf(*report, urls[2]) && noteOf(*report, urls[2])->word == QStringLiteral("Moved"));
    QVERIFY(!noteOf(*report, urls[0]) && !noteOf(*report, urls[5]));

    // Kept as found, before the report came.
    const auto kept = LinkHealthStore::forAccount(proxy.baseUrl(), account.user()).resultsFor(urls);
    // The answer is keyed by the address as asked, so the six spellings give six results although
    // there are five links. The two spellings of the shared link lead to the same stored one.
    QCOMPARE(kept.size(), 6);
    QCOMPARE(kept[urls[0]].linkClass, StoredLinkClass::Ok);
    QCOMPARE(kept[sharedAgain].checkedAt, kept[shared].checkedAt);
    QCOMPARE(kept[urls[1]].linkClass, StoredLinkClass::Gone);
    QCOMPARE(kept[urls[2]].linkClass, StoredLinkClass::Moved);
    QCOMPARE(kept[urls[2]].finalUrl, base + QStringLiteral("/new"));
    QCOMPARE(kept[urls[5]].linkClass, StoredLinkClass::Ok);
    QVERIFY(kept[urls[5]].checkedAt >= now.addSecs(-1));
    // One comparison serves both rows: the time is new when all links were asked, and still three
    // days old when this one was skipped.
    QCOMPARE(kept[urls[3]].checkedAt >= now.addSecs(-1), all);

    // Nothing reached the collection's server, and nothing was reloaded.
    QCOMPARE(sent.total(), 0);
    QCOMPARE(rig.entriesEvents.size(), 0);
    QCOMPARE(rig.tagEvents.size(), 0);

    // The moved one mended: saved once with its new address, all else kept.
    const JobReport *mended = runToReport(rig, JobEventUseNewAddresses{account.entries});
    QVERIFY(mended);
    // Six and not five: this job counts entries, so the two that share a link are two items here.
    verifyCountsAddUp(*mended, 6);
    QCOMPARE(mended->count(ReportOutcome::Done), 1);
    QCOMPARE(sent.of("PUT"), 1);
    const Entry saved = heldEntries(account.session).at(account.entries[2].id);
    QCOMPARE(saved.url, base + QStringLiteral("/new"));
    QCOMPARE(saved.name, account.entries[2].name);
    QCOMPARE(saved.notes, account.entries[2].notes);
    QCOMPARE(saved.tagIds(), account.entries[2].tagIds());
    QTRY_COMPARE_WITH_TIMEOUT(countOf(rig.entriesEvents, QStringLiteral("EntriesEventRefresh")), 1, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<EntriesStateData>(rig.entries->state()), waitMs);
}

void LinkHealthJobTest::cancelKeepsWhatWasChecked()
{
    // Ten sites answer at once, ten hold their answers until the check is cancelled.
    LocalWeb web(20);
    QStringList urls;
    for (int site = 0; site < 20; ++site)
        urls << web.url(site, site < 10 ? QStringLiteral("/after/0/page") : QStringLiteral("/held/page"));
    const Account account = accountWith(serverUrl(), urls);
    SentRequests sent;
    FaultProxy proxy(m_server->port(), [&sent](const FaultProxy::Request &request) {
        sent.note(request);
        return FaultProxy::Action::Forward;
    });
    JobRig rig(sessionAt(account.session, proxy.baseUrl()), quickRetries, true, quickChecks());
    bool cancelSent = false;
    const Subscription subscription = rig.jobs->listen([&](const JobState &state) {
        const auto *running = std::get_if<JobStateRunning>(&state);
        // Only ten links can finish, so at 10 done what is left is exactly the held ones. The flag
        // keeps a second state with the same count from sending a second cancel.
        if (running && running->done == 10 && !cancelSent) {
            cancelSent = true;
            rig.jobs->add(JobEventCancel{});
        }
    });
    const JobReport *report = runToReport(rig, JobEventCheckLinks{account.entries, true});
    QVERIFY(report);
    QVERIFY(cancelSent);
    verifyCountsAddUp(*report, 20);
    QCOMPARE(report->end(), JobEnd::Cancelled);
    QCOMPARE(report->count(ReportOutcome::Done), 10);
    // Unlike a save under way, which runs to its end, a link asked but not answered when the
    // cancel comes is given up and counts as not attempted.
    QCOMPARE(report->count(ReportOutcome::NotAttempted), 10);
    for (const ReportItem &item : report->notDone())
        QVERIFY(item.url.contains(QStringLiteral("/held/")));

    // The store holds what was checked, and only that.
    const QList<StoredLinkHealth> kept = LinkHealthStore::forAccount(proxy.baseUrl(), account.user()).all();
    QCOMPARE(kept.size(), 10);
    for (const StoredLinkHealth &one : kept) {
        QVERIFY(one.url.contains(QStringLiteral("/after/0/")));
        QCOMPARE(one.linkClass, StoredLinkClass::Ok);
    }
    QCOMPARE(sent.total(), 0);
    QCOMPARE(rig.entriesEvents.size(), 0);
    // Let go only now: the report came while these sites were still silent, so the cancel did not
    // wait for them.
    web.releaseHeld();
}

void LinkHealthJobTest::savesMovedEntriesUnderFaults_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("listShown"); // the entries were loaded before the job
    QTest::newRow("no fault, no list loaded") << Fault::None << false;
    QTest::newRow("500 on every tenth save") << Fault::Every10th500 << true;
    QTest::newRow("every fifth save reset once") << Fault::ResetOnce << false;
    QTest::newRow("401 half-way") << Fault::Expired401 << true;
}

void LinkHealthJobTest::savesMovedEntriesUnderFaults()
{
    QFETCH(Fault, fault);
    QFETCH(bool, listShown);
    // 0-24 moved; 25 OK, 26 gone, 27 unsure, 28 never checked; 29 (not picked) has 0's link.
    QStringList urls;
    for (int i = 0; i < 29; ++i)
        urls << QStringLiteral("https://old.example/%1").arg(i);
    // Scheme and host in capitals and the default port written out: as a link this equals urls[0],
    // though the strings differ.
    urls << QStringLiteral("HTTPS://OLD.example:443/0");
    const Account account = accountWith(serverUrl(), urls);
    const auto newUrl = [](int i) { return QStringLiteral("https://new.example/%1").arg(i); };

    // Counts every PUT, retries included. Atomic, because the proxy's thread raises it while the
    // test's thread reads it.
    std::atomic<int> saves{0};
    // The saves of entries 0, 5, 10, 15 and 20. Filled before the proxy is made, since its thread
    // reads the set without a lock.
    std::set<QByteArray> resetOnce;
    for (int i = 0; i < 25; i += 5)
        resetOnce.insert("/api/entries/" + account.entries[i].id.toUtf8());
    std::mutex lock;
    std::map<QByteArray, int> savesOf;
    FaultProxy proxy(m_server->port(), [&, fault](const FaultProxy::Request &request) {
        if (request.method != "PUT")
            return FaultProxy::Action::Forward;
        const int save = ++saves;
        int times = 0;
        {
            std::lock_guard guard(lock);
            // Counted by target, so that the first try of an entry can be told from its retry
            // however the four parallel saves interleave.
            times = ++savesOf[request.target];
        }
        switch (fault) {
        case Fault::Every10th500:
            // Goes by the running number, so the retry of the tenth save is a later one and
            // passes.
            return save % 10 == 0 ? FaultProxy::Action::Answer500 : FaultProxy::Action::Forward;
        case Fault::ResetOnce:
            // Only the first try is reset; the retry finds times at 2 and is forwarded.
            return resetOnce.count(request.target) && times == 1 ? FaultProxy::Action::Reset
                                                                 : FaultProxy::Action::Forward;
        case Fault::Expired401:
            // Twelve saves reach the server. The thirteenth and those under way beside it get the
            // 401, so exactly twelve entries can end up saved.
            return save > 12 ? FaultProxy::Action::Answer401 : FaultProxy::Action::Forward;
        case Fault::None:
            break;
        }
        return FaultProxy::Action::Forward;
    });
    const QDateTime before = QDateTime::currentDateTimeUtc().addDays(-1);
    // Entry 28 is left out on purpose: a link with no result at all has to be skipped like one
    // that is OK, gone or unsure.
    QList<StoredLinkHealth> found;
    for (int i = 0; i < 25; ++i)
        found << result(urls[i], StoredLinkClass::Moved, before, newUrl(i));
    found << result(urls[25], StoredLinkClass::Ok, before) << result(urls[26], StoredLinkClass::Gone, before)
          << result(urls[27], StoredLinkClass::Unsure, before);
    LinkHealthStore::forAccount(proxy.baseUrl(), account.user()).record(found);

    JobRig rig(sessionAt(account.session, proxy.baseUrl()), quickRetries, true, quickChecks());
    if (listShown) {
        rig.entries->add(EntriesEventRefresh{});
        QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<EntriesStateData>(rig.entries->state()), waitMs);
    }
    // Loading the list above was itself a refresh, so this is 1 when the list is shown and 0 when
    // not. The job's own reload is counted from here.
    const int refreshesBefore = countOf(rig.entriesEvents, QStringLiteral("EntriesEventRefresh"));
    // Thirty picks, but 29 items, as entry 3 is in twice. Entry 29 stays out, so its address must
    // not change although it has the same link as entry 0.
    const QList<Entry> picked = account.entries.mid(0, 29) + account.entries.mid(3, 1);
    const JobReport *report = runToReport(rig, JobEventUseNewAddresses{picked});
    QVERIFY(report);
    verifyCountsAddUp(*report, 29);
    // Entries 25 to 28, for which no new address is known. They are skipped under every fault, as
    // this is settled without a request.
    QCOMPARE(report->count(ReportOutcome::Skipped), 4);
    const int done = report->count(ReportOutcome::Done);

    // The server holds a new address for exactly the entries the report calls saved, each
    // with its name, notes and tags.
    std::set<QString> notSaved;
    // Holds the old addresses of skipped, failed and unsent items alike. Whatever the reason, the
    // server must still have the old address for them.
    for (const ReportItem &item : report->notDone())
        notSaved.insert(item.url);
    const auto held = heldEntries(account.session);
    // A save that was reset and sent again must change its entry and not add another one.
    QCOMPARE(int(held.size()), 30);
    int moved = 0;
    for (int i = 0; i < 30; ++i) {
        // Entries are matched by id, as the address is the very thing that may have changed.
        const Entry &now = held.at(account.entries[i].id);
        const bool saved = i < 25 && !notSaved.count(urls[i]);
        QCOMPARE(now.url, saved ? newUrl(i) : urls[i]);
        QCOMPARE(now.name, account.entries[i].name);
        QCOMPARE(now.notes, account.entries[i].notes);
        QCOMPARE(now.tagIds(), account.entries[i].tagIds());
        moved += saved ? 1 : 0;
    }
    QCOMPARE(moved, done);

    // Kept results: the new addresses answer; old ones forgotten, but for the link entry 29
    // still has; the entries not saved are still moved.
    LinkHealthStore store = LinkHealthStore::forAccount(proxy.baseUrl(), account.user());
    // Old and new addresses are asked for together, so one answer shows both what was forgotten
    // and what was added.
    QStringList asked = urls;
    for (int i = 0; i < 25; ++i)
        asked << newUrl(i);
    const auto kept = store.resultsFor(asked);
    for (int i = 0; i < 25; ++i) {
        const bool saved = !notSaved.count(urls[i]);
        // A result for the new address exists exactly where the save went through, so a failed
        // save leaves no trace of an address the entry does not have.
        QCOMPARE(kept.contains(newUrl(i)), saved);
        if (saved)
            QCOMPARE(kept[newUrl(i)].linkClass, StoredLinkClass::Ok);
        // Entry 0 is the special case: once it is saved, its new address has an Ok result, while
        // the old link keeps its Moved one for the sake of entry 29.
        const bool stillHeld = !saved || i == 0;
        QCOMPARE(kept.contains(urls[i]), stillHeld);
        if (stillHeld)
            QCOMPARE(kept[urls[i]].linkClass, StoredLinkClass::Moved);
    }
    QCOMPARE(kept[urls[26]].linkClass, StoredLinkClass::Gone);

    switch (fault) {
    case Fault::None:
    case Fault::Every10th500:
    case Fault::ResetOnce:
        QCOMPARE(done, 25);
        QCOMPARE(report->end(), JobEnd::Finished);
        // 25 saves without a fault. Five resets cost one retry each, which makes 30. With every
        // tenth refused, the 10th and the 20th are sent again, which makes 27, and a 30th is not
        // reached.
        QCOMPARE(saves.load(), fault == Fault::None ? 25 : fault == Fault::ResetOnce ? 30 : 27);
        break;
    case Fault::Expired401:
        QCOMPARE(report->end(), JobEnd::SessionExpired);
        QCOMPARE(done, 12);
        // The refused session leads to a sign-out, requested once even though several saves under
        // way may have had a 401.
        QTRY_COMPARE_WITH_TIMEOUT(countOf(rig.authenticationEvents, QStringLiteral("AuthenticationBlocEventLogout")), 1,
                                  waitMs);
        QCOMPARE(countOf(rig.entriesEvents, QStringLiteral("EntriesEventRefresh")), refreshesBefore);
        // Leaves before the checks below, which wait for a reload and expect no sign-out; here it
        // is the other way round.
        return;
    }
    // One reload of the entries; the tags did not change.
    QTRY_COMPARE_WITH_TIMEOUT(countOf(rig.entriesEvents, QStringLiteral("EntriesEventRefresh")), refreshesBefore + 1,
                              waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<EntriesStateData>(rig.entries->state()), waitMs);
    QCOMPARE(rig.tagEvents.size(), 0);
    QCOMPARE(rig.authenticationEvents.size(), 0);
}

void LinkHealthJobTest::deletingForgetsLinksNoEntryHas_data()
{
    QTest::addColumn<bool>("listShown");
    QTest::newRow("with the list on screen") << true;
    QTest::newRow("without a list loaded") << false;
}

void LinkHealthJobTest::deletingForgetsLinksNoEntryHas()
{
    QFETCH(bool, listShown);
    // 2 and 3 share a link, and so do 5 and 6.
    const QStringList urls{
        QStringLiteral("https://a.example/1"),     QStringLiteral("https://a.example/2"),
        QStringLiteral("https://a.example/3"),     QStringLiteral("HTTPS://A.example/3"),
        QStringLiteral("https://a.example/4"),     QStringLiteral("https://a.example/5"),
        QStringLiteral("https://a.example:443/5"), QStringLiteral("https://a.example/6"),
    };
    const Account account = accountWith(serverUrl(), urls);
    // The delete of entry 7 always fails: its link stays.
    const QByteArray stubborn = "/api/entries/" + account.entries[7].id.toUtf8();
    FaultProxy proxy(m_server->port(), [&stubborn](const FaultProxy::Request &request) {
        return request.method == "DELETE" && request.target == stubborn ? FaultProxy::Action::Answer500
                                                                        : FaultProxy::Action::Forward;
    });
    QList<StoredLinkHealth> found;
    // Eight results are recorded, but the spellings that mean the same link fall together, so six
    // remain.
    for (const QString &url : urls)
        found << result(url, StoredLinkClass::Gone, QDateTime::currentDateTimeUtc());
    LinkHealthStore::forAccount(proxy.baseUrl(), account.user()).record(found);
    // Opens the store anew on each call, so it sees what was written to disk and not what the
    // rig's containers remember.
    const auto keptLinks = [&] {
        std::set<QString> links;
        for (const StoredLinkHealth &one : LinkHealthStore::forAccount(proxy.baseUrl(), account.user()).all())
            links.insert(one.url);
        return links;
    };
    // Normalised, because the store gives its links back in that form. An index therefore stands
    // for a link and not for an entry: 2 and 3 give the same one.
    const auto linksOf = [&](std::initializer_list<int> entries) {
        std::set<QString> links;
        for (int i : entries)
            links.insert(normaliseUrl(urls[i]));
        return links;
    };
    QCOMPARE(keptLinks(), linksOf({0, 1, 2, 4, 5, 7}));

    JobRig rig(sessionAt(account.session, proxy.baseUrl()), quickRetries, true, quickChecks());
    if (listShown) {
        rig.entries->add(EntriesEventRefresh{});
        QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<EntriesStateData>(rig.entries->state()), waitMs);
    }
    // Until the list was loaded again and the handler has ended.
    const auto deleteOne = [&](int i) {
        // The state is a loaded list before the delete as well as after it, so the state alone
        // would end the wait at once. Two further states must have been delivered, and the spy has
        // to exist before the event is added to catch both.
        QSignalSpy states(rig.entries.get(), &BlocBase::stateDelivered);
        rig.entries->add(EntriesEventDeleteEntry{account.entries[i]});
        return QTest::qWaitFor(
            [&] {
                return states.size() >= 2 && rig.entries->runningHandlers() == 0
                    && std::holds_alternative<EntriesStateData>(rig.entries->state());
            },
            waitMs);
    };
    // Many at once: 5 (6 keeps their link), 7 (not deleted) and 1.
    const JobReport *report
        = runToReport(rig, JobEventDeleteEntries{{account.entries[5], account.entries[7], account.entries[1]}});
    QVERIFY(report);
    verifyCountsAddUp(*report, 3);
    QCOMPARE(report->count(ReportOutcome::Done), 2);
    QCOMPARE(report->count(ReportOutcome::Failed), 1);
    // The report can be there while the handler is still at work, so the store is read only when
    // no handler is running.
    QTRY_VERIFY_WITH_TIMEOUT(rig.jobs->runningHandlers() == 0, waitMs);
    // Only link 1 has gone. Entry 5 was deleted, but entry 6 still has its link, and entry 7 is
    // still on the server.
    QCOMPARE(keptLinks(), linksOf({0, 2, 4, 5, 7}));
    // The job's own reload has to be over first, or its states would be among those that deleteOne
    // counts.
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<EntriesStateData>(rig.entries->state()), waitMs);

    // One at a time: one of two sharing a link, one alone with its link, the other of the two.
    QVERIFY(deleteOne(2));
    // Index 2 stays in the expected set although entry 2 is gone: it stands for the link that
    // entry 3 still has.
    QCOMPARE(keptLinks(), linksOf({0, 2, 4, 5, 7}));
    QVERIFY(deleteOne(0));
    QCOMPARE(keptLinks(), linksOf({2, 4, 5, 7}));
    QVERIFY(deleteOne(3));
    // Entry 3 was the last one with the shared link, so now the link is forgotten as well.
    QCOMPARE(keptLinks(), linksOf({4, 5, 7}));
}

void LinkHealthJobTest::resultsFollowTheAccount()
{
    // Accounts without entries will do, as LinkResults is used here without any container, and
    // only the server address and user name matter.
    const Account first = accountWith(serverUrl(), {});
    const Account second = accountWith(serverUrl(), {});
    const QString link = QStringLiteral("https://b.example/");
    const auto session = std::make_shared<MemorySessionStore>();
    // Changes the account by overwriting the one session that LinkResults reads, as signing in
    // again would; the object itself stays the same throughout.
    const auto signInAs = [&session](const Account &account) {
        for (SessionKey key : {SessionKey::Url, SessionKey::Username, SessionKey::Token})
            session->setValue(key, *account.session->value(key));
    };
    LinkResults results(std::make_shared<ApiRepository>(session, std::make_shared<HttpClient>()));
    // Signed out: no account, and nothing kept.
    QVERIFY(!runToEnd(results.follow()));

    signInAs(first);
    const std::optional<LinkAccount> firstAccount = runToEnd(results.follow());
    QVERIFY(firstAccount == (LinkAccount{serverUrl(), first.user()}));
    // Reading an account with no results leaves no file behind.
    QVERIFY(runToEnd(results.all(*firstAccount)).isEmpty());
    QVERIFY(!QFile::exists(LinkHealthStore::pathForAccount(serverUrl(), first.user())));
    results.recordSoon(*firstAccount, result(link, StoredLinkClass::Gone, QDateTime::currentDateTimeUtc()));
    // recordSoon does not wait for the write, so the result can be counted on only after settle
    // has ended.
    runToEnd(results.settle());
    QCOMPARE(runToEnd(results.all(*firstAccount)).size(), 1);

    // Another account: calls for the first one do nothing now.
    signInAs(second);
    // Changing the session is not enough: it is follow that reads it again and moves the results
    // to the second account.
    const std::optional<LinkAccount> secondAccount = runToEnd(results.follow());
    QCOMPARE(secondAccount->userName, second.user());
    QVERIFY(runToEnd(results.all(*firstAccount)).isEmpty());
    // The account passed in is no longer the one followed, so this write is dropped. Had it gone
    // through, either the second account would have a result or the first one's Gone would have
    // become Ok.
    runToEnd(results.record(*firstAccount, {result(link, StoredLinkClass::Ok, QDateTime::currentDateTimeUtc())}));
    QVERIFY(runToEnd(results.all(*secondAccount)).isEmpty());
    // Read through a store opened directly, since the results object no longer answers for the
    // first account.
    QCOMPARE(LinkHealthStore::forAccount(serverUrl(), first.user()).all().first().linkClass, StoredLinkClass::Gone);

    // "Forget results" clears the account signed in, and only it.
    runToEnd(results.record(*secondAccount, {result(link, StoredLinkClass::Ok, QDateTime::currentDateTimeUtc())}));
    runToEnd(results.forgetAllOfSession());
    QVERIFY(runToEnd(results.all(*secondAccount)).isEmpty());
    QCOMPARE(LinkHealthStore::forAccount(serverUrl(), first.user()).all().size(), 1);

    // Signed out: the store is closed, and nothing is read or written.
    runToEnd(session->remove(SessionKey::Token));
    QVERIFY(!runToEnd(results.follow()));
    results.signedOut();
    QVERIFY(runToEnd(results.all(*secondAccount)).isEmpty());
}

void LinkHealthJobTest::checkFailsWhenResultsCannotBeKept()
{
    TestHttpServer web;
    web.on("HEAD", "/page", page(200));
    const Account account = accountWith(serverUrl(), {web.baseUrl() + QStringLiteral("/page")});
    // The data folder is a file: no folder can be made in it.
    QFile blocking(m_data.filePath(QStringLiteral("not-a-folder")));
    QVERIFY(blocking.open(QIODevice::WriteOnly));
    blocking.close();
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocking.fileName()));
    // QVERIFY and QTRY_VERIFY return from the test when they fail, so the folder is put back by a
    // guard; otherwise the tests after this one would fail too. It is declared before the rig and
    // so acts after the rig has gone.
    const auto restore = qScopeGuard([this] { qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path())); });

    JobRig rig(account.session, quickRetries, true, quickChecks());
    // Added directly, because runToReport waits for a report and a failed job gives none.
    rig.jobs->add(JobEventCheckLinks{account.entries, true});
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<JobStateFailed>(rig.jobs->state()), waitMs);
    QVERIFY(std::get<JobStateFailed>(rig.jobs->state()).error.contains(QStringLiteral("Could not make the folder")));
    // Nothing was checked whose result would be lost.
    QCOMPARE(web.requests().size(), 0);
    QVERIFY(!rig.jobs->isBusy());
}

void LinkHealthJobTest::signingOutClosesTheResults()
{
    const Account account = accountWith(serverUrl(), {});
    // A copy of the session, so that signing out leaves account.session whole; account.user()
    // reads it again at the end.
    const auto session = std::make_shared<MemorySessionStore>();
    for (SessionKey key : {SessionKey::Url, SessionKey::Username, SessionKey::Token})
        session->setValue(key, *account.session->value(key));
    ServiceRegistry registry;
    // The containers come from the registry here and not from a JobRig. The test does not call
    // signedOut itself, so the closing has to come from how the registered services are tied
    // together.
    registerLorvanServices(registry, session);
    const auto results = registry.get<LinkResults>();
    const auto authentication = registry.get<AuthenticationBloc>();
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<AuthenticationBlocStateLoggedIn>(authentication->state()), waitMs);
    const std::optional<LinkAccount> signedIn = runToEnd(results->follow());
    QVERIFY(signedIn);
    runToEnd(results->record(
        *signedIn,
        {result(QStringLiteral("https://c.example/"), StoredLinkClass::Ok, QDateTime::currentDateTimeUtc())}));
    QCOMPARE(runToEnd(results->all(*signedIn)).size(), 1);

    authentication->add(AuthenticationBlocEventLogout{});
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<AuthenticationBlocStateLoggedOut>(authentication->state()), waitMs);
    // The store of the account signed out is closed, and no call reaches it any more.
    QTRY_VERIFY_WITH_TIMEOUT(runToEnd(results->all(*signedIn)).isEmpty(), waitMs);
    // Closing is not forgetting: the result is still on disk for the next time this user signs in.
    QCOMPARE(LinkHealthStore::forAccount(serverUrl(), account.user()).all().size(), 1);
    // The registry holds the containers and goes at the end of the test, so the sign-out handler
    // must have ended by then.
    QTRY_VERIFY_WITH_TIMEOUT(authentication->runningHandlers() == 0, waitMs);
}

void LinkHealthJobTest::theReportCountsLinks()
{
    TestHttpServer web;
    web.on("HEAD", "/fine", page(200));
    web.on("HEAD", "/gone", page(404));
    // GET gives the same answer as HEAD, so the verdict does not depend on which of them the
    // checker goes by.
    web.on("GET", "/gone", page(404));
    web.on("HEAD", "/old", movedTo("/new"));
    web.on("HEAD", "/new", page(200));
    web.on("HEAD", "/locked", page(401));
    // By name: the run sees names looked up, so a name not known is the site's.
    const QString base = byName(web.baseUrl());
    // Seven entries but six links, as "/fine" is there twice. The last name can be found nowhere,
    // because .invalid is reserved for that; since localhost was looked up in the same run, the
    // link counts as broken.
    const QStringList urls{base + "/fine",
                           base + "/gone",
                           base + "/old",
                           base + "/locked",
                           base + "/fine",
                           base + "/recent",
                           QStringLiteral("https://no-such-site.invalid/")};
    const Account account = accountWith(serverUrl(), urls);
    LinkHealthStore::forAccount(serverUrl(), account.user())
        .record({result(urls[5], StoredLinkClass::Ok, QDateTime::currentDateTimeUtc().addDays(-1))});
    JobRig rig(account.session, quickRetries, true, quickChecks());
    QList<std::pair<int, int>> progress;
    const Subscription subscription = rig.jobs->listen([&progress](const JobState &state) {
        // States with a total of 0 are left out, as they come before the number of links is known.
        if (const auto *running = std::get_if<JobStateRunning>(&state); running && running->total > 0)
            progress.append({running->done, running->total});
    });
    const JobReport *report = runToReport(rig, JobEventCheckLinks{account.entries, false});
    QVERIFY(report);

    verifyCountsAddUp(*report, 6);
    // Broken are "/gone" and the unknown name, and the 401 is unsure, as it does not say whether
    // the page exists. 2 + 1 + 1 + 1 + 1 + 0 = 6; a count of 0 is shown too.
    QCOMPARE(shownCounts(*report),
             (QStringList{"Broken 2", "Moved 1", "Unsure 1", "Fine 1", "Skipped (checked in the last 7 days) 1",
                          "Not checked 0", "Total 6"}));
    QCOMPARE(report->summary(),
             QStringLiteral("5 of 6 links checked: 2 broken, 1 moved, 1 unsure, 1 fine, 1 skipped "
                            "(checked in the last 7 days)."));
    // The progress counted the same links, those skipped among them.
    QVERIFY(!progress.isEmpty());
    // The skipped link is part of the progress, which therefore ends at 6 of 6 and not at 5.
    QCOMPARE(progress.last(), std::make_pair(6, 6));
    for (const auto &[done, total] : std::as_const(progress))
        QCOMPARE(total, 6);
    // A link two entries have is one item, with both names; each item says its class as the
    // view groups it, the findings in the order of the view.
    QStringList notes;
    // Fine and skipped links have no note, so four of the six appear. They are grouped by class,
    // and the two broken ones keep the order of the entries.
    for (const ReportItem &item : report->notes())
        notes << item.word + u' ' + item.url;
    QCOMPARE(notes, (QStringList{"Broken " + urls[1], "Broken " + urls[6], "Moved " + urls[2], "Unsure " + urls[3]}));
    const QString text = report->text(QStringLiteral("Check links report"));
    QVERIFY2(text.contains(QStringLiteral("\nBroken: 2\nMoved: 1\nUnsure: 1\nFine: 1\n")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Failed")), qPrintable(text));
    // Each line of the text is labelled by what was found, and says it once; the findings
    // come before the links not checked.
    QVERIFY2(!text.contains(QStringLiteral("Done\t")) && !text.contains(QStringLiteral("Moved: Moved")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\nMoved\tEntry 2\t%1\tMoved for good to ").arg(urls[2])), qPrintable(text));
    // Entry 3 is unsure and entry 5 skipped, and the text has to keep the findings ahead of the
    // rest.
    QVERIFY2(text.indexOf(QStringLiteral("\nUnsure\t")) < text.indexOf(QStringLiteral("\nSkipped\t")),
             qPrintable(text));
}

void LinkHealthJobTest::offlineJudgesNoLinkAndKeepsTheirResults_data()
{
    QTest::addColumn<bool>("platformSaysOffline");
    QTest::newRow("every name fails") << false;
    QTest::newRow("the platform says disconnected") << true;
}

void LinkHealthJobTest::offlineJudgesNoLinkAndKeepsTheirResults()
{
    QFETCH(bool, platformSaysOffline);
    TestHttpServer web;
    web.on("HEAD", "/fine", page(200));
    // Every link's name fails, as on a computer with no network; or the platform says so first.
    QStringList urls;
    // The length follows LinkChecker::pauseAfter, so the names that fail stay more than that limit
    // if it is changed.
    for (int i = 0; i < LinkChecker::pauseAfter + 4; ++i)
        urls << QStringLiteral("https://site-%1.invalid/page").arg(i);
    if (platformSaysOffline)
        urls << web.baseUrl() + "/fine";
    const Account account = accountWith(serverUrl(), urls);
    const auto network = std::make_shared<NetworkWatch>();
    // Unknown leaves the checker to find out from the failing names; Disconnected tells it before
    // the first link. The report has to be the same either way.
    network->tell(platformSaysOffline ? NetworkWatch::Reach::Disconnected : NetworkWatch::Reach::Unknown, false);
    const QDateTime before = QDateTime::currentDateTimeUtc().addDays(-30);
    LinkHealthStore::forAccount(serverUrl(), account.user()).record({result(urls[0], StoredLinkClass::Ok, before)});
    JobRig rig(account.session, quickRetries, true, quickChecks(network));

    const JobReport *report = runToReport(rig, JobEventCheckLinks{account.entries, true});
    QVERIFY(report);
    const int links = int(urls.size());
    verifyCountsAddUp(*report, links);
    QCOMPARE(report->count(ReportOutcome::NotAttempted), links);
    QCOMPARE(report->summary(),
             QStringLiteral("This computer seems to be offline: no link was judged. 0 of %1 links "
                            "checked: %1 not checked.")
                 .arg(links));
    // Passes over the five counts of findings and skipped links and leaves the last two. With no
    // link judged, both equal the number of links.
    QCOMPARE(shownCounts(*report).mid(5),
             (QStringList{QStringLiteral("Not checked %1").arg(links), QStringLiteral("Total %1").arg(links)}));
    for (const ReportItem &item : report->notDone())
        QVERIFY2(item.reason.startsWith(QStringLiteral("This computer seemed to be offline")), qPrintable(item.reason));
    QVERIFY(report->text(QStringLiteral("r")).contains(QStringLiteral("\nNot checked\t")));
    // Nothing was kept: the result from before stands as it was.
    const QList<StoredLinkHealth> kept = LinkHealthStore::forAccount(serverUrl(), account.user()).all();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().linkClass, StoredLinkClass::Ok);
    // The exact time is compared, so even writing the same class again with a new time would be
    // noticed.
    QCOMPARE(kept.first().checkedAt, before);
    QCOMPARE(web.requests().size(), 0);
}

// Some links judged, the others left because no name could be looked up: the counts come
// first, where a narrow bar still shows them, then why the others were left; each of those
// says its last result is kept only where there was one.
void LinkHealthJobTest::partlyJudgedSaysItsCountsFirst()
{
    TestHttpServer web;
    web.on("HEAD", "/fine", page(200));
    web.on("HEAD", "/gone", page(404));
    web.on("GET", "/gone", page(404));
    // By address: no name is looked up, so a name not known may be this computer's fault.
    const QStringList urls{web.baseUrl() + "/fine", web.baseUrl() + "/gone",
                           QStringLiteral("https://kept-before.invalid/"),
                           QStringLiteral("https://never-kept.invalid/")};
    const Account account = accountWith(serverUrl(), urls);
    // Of the two names that cannot be found, one has an earlier result and the other none, so that
    // both forms of the reason appear below.
    LinkHealthStore::forAccount(serverUrl(), account.user())
        .record({result(urls[2], StoredLinkClass::Ok, QDateTime::currentDateTimeUtc().addDays(-30))});
    JobRig rig(account.session, quickRetries, true, quickChecks());

    const JobReport *report = runToReport(rig, JobEventCheckLinks{account.entries, true});
    QVERIFY(report);
    // Two judged and two left. The same kind of unknown name counts as broken in
    // theReportCountsLinks, where a lookup had worked; here none did, so the links are not blamed.
    verifyCountsAddUp(*report, 4);
    QCOMPARE(report->summary(),
             QStringLiteral("2 of 4 links checked: 1 broken, 1 fine, 2 not checked. 2 links could not be judged: this "
                            "computer's own network seemed to be at fault (no site answered, or no name could be "
                            "looked up), so they were left as they were."));
    QStringList reasons;
    for (const ReportItem &item : report->notDone())
        reasons << item.url + u' ' + item.reason;
    const QString offline = QStringLiteral("This computer seemed to be offline (no site answered, or no "
                                           "name could be looked up)");
    // The first reason ends by saying that the last result is kept, and the second stops before
    // that, as there is nothing to keep.
    QCOMPARE(reasons,
             (QStringList{urls[2] + u' ' + offline + QStringLiteral("; its last result is kept."),
                          urls[3] + u' ' + offline + u'.'}));
}

// Entries that moved to one address, or to the address of another entry, would become the
// same entry twice: the first keeps its place in the job, the later ones are skipped and say
// which entry has that address.
void LinkHealthJobTest::newAddressesNeverMakeTwoEntriesOne()
{
    const QStringList urls{QStringLiteral("https://old.example/a"), QStringLiteral("https://old.example/b"),
                           QStringLiteral("https://new.example/held"), QStringLiteral("https://old.example/c"),
                           QStringLiteral("https://old.example/d")};
    const Account account = accountWith(serverUrl(), urls);
    const QDateTime before = QDateTime::currentDateTimeUtc().addDays(-1);
    // Entries 0 and 1 moved to one address in two spellings, entry 3 to the address that entry 2
    // already has, and entry 4 to one of its own. Comparing the strings alone would miss the first
    // pair.
    LinkHealthStore::forAccount(serverUrl(), account.user())
        .record({result(urls[0], StoredLinkClass::Moved, before, QStringLiteral("https://new.example/same")),
                 result(urls[1], StoredLinkClass::Moved, before, QStringLiteral("HTTPS://NEW.example:443/same")),
                 result(urls[3], StoredLinkClass::Moved, before, QStringLiteral("https://new.example/held")),
                 result(urls[4], StoredLinkClass::Moved, before, QStringLiteral("https://new.example/d"))});
    JobRig rig(account.session, quickRetries, true, quickChecks());

    // Entry 2 is not picked, so its address is known to the job only if it looks at the account's
    // other entries as well.
    const QList<Entry> picked{account.entries[0], account.entries[1], account.entries[3], account.entries[4]};
    const JobReport *report = runToReport(rig, JobEventUseNewAddresses{picked});
    QVERIFY(report);
    verifyCountsAddUp(*report, 4);
    // Entries 0 and 4. Entry 0 is saved because it comes before entry 1 in the list, not because
    // its spelling is the plainer one.
    QCOMPARE(report->count(ReportOutcome::Done), 2);
    QCOMPARE(report->summary(), QStringLiteral("2 of 4 saved: 2 skipped: would share another entry's address."));
    QStringList skipped;
    for (const ReportItem &item : report->notDone())
        skipped << item.name + QStringLiteral(": ") + item.reason;
    // The reason shows the new address as it was recorded, capitals and port included, and names
    // the entry it would clash with.
    QCOMPARE(skipped,
             (QStringList{QStringLiteral("Entry 1: Its new address, HTTPS://NEW.example:443/same, would be the address "
                                         "of \"Entry 0\" too; it was left as it was."),
                          QStringLiteral("Entry 3: Its new address, https://new.example/held, would be the address of "
                                         "\"Entry 2\" too; it was left as it was.")}));
    const auto held = heldEntries(account.session);
    QCOMPARE(held.at(account.entries[0].id).url, QStringLiteral("https://new.example/same"));
    // The skipped entries keep their old addresses on the server, so a skip must not send a save.
    QCOMPARE(held.at(account.entries[1].id).url, urls[1]);
    QCOMPARE(held.at(account.entries[3].id).url, urls[3]);
    QCOMPARE(held.at(account.entries[4].id).url, QStringLiteral("https://new.example/d"));
}

QTEST_GUILESS_MAIN(LinkHealthJobTest)
#include "LinkHealthJobTest.moc"
