// Merging one tag into another through the job container against a real lorvan-server,
// directly and through a proxy that refuses chosen saves. After every run the report's
// counts add up and the server holds what the report says.
#include "FaultProxy.h"
#include "JobRig.h"
#include "ServerProcess.h"

#include "jobs/TagMergeJob.h"

#include <QTest>

#include <map>
#include <mutex>
#include <set>

using namespace lorvan;
using namespace lorvan::test;

namespace {

constexpr int waitMs = 120000;
const JobRunnerOptions quickRetries{4, 2, std::chrono::milliseconds(20)};

using TagNames = std::set<QString>;

struct Account {
    std::shared_ptr<MemorySessionStore> session;
    std::map<QString, Tag> tags;      // by name
    std::map<QString, Entry> entries; // by name
};

// Tags "go", "Go" (another tag: names are compared as typed), "rust", and entries carrying them.
Account seededAccount(const QString &serverUrl)
{
    Account account{freshAccount(serverUrl), {}, {}};
    ApiRepository repository(account.session, std::make_shared<HttpClient>());
    for (const char *name : {"go", "Go", "rust"})
        account.tags[QString::fromUtf8(name)] = runToEnd(repository.createNewTag(NewTag{QString::fromUtf8(name)}));
    const auto tags = [&](std::initializer_list<const char *> names) {
        QList<Tag> list;
        for (const char *name : names)
            list.append(account.tags.at(QString::fromUtf8(name)));
        return list;
    };
    const std::vector<std::pair<const char *, QList<Tag>>> seeds{
        {"only go", tags({"go"})}, {"both", tags({"go", "Go"})},          {"only Go", tags({"Go"})},
        {"rust", tags({"rust"})},  {"go and rust", tags({"rust", "go"})}, {"untagged", {}},
    };
    for (const auto &[name, entryTags] : seeds) {
        NewEntry entry{QString::fromUtf8(name),
                       QStringLiteral("https://example.org/") + QString::fromUtf8(name).replace(u' ', u'-'),
                       QStringLiteral("notes of ") + QString::fromUtf8(name), entryTags};
        account.entries[QString::fromUtf8(name)] = runToEnd(repository.createNewEntry(entry));
    }
    return account;
}

// The seeded account's entries and their tag names once "go" is merged into "Go".
std::map<QString, TagNames> afterMergingGoIntoGo()
{
    return {
        {"only go", {"Go"}}, {"both", {"Go"}}, {"only Go", {"Go"}}, {"rust", {"rust"}}, {"go and rust", {"rust", "Go"}},
        {"untagged", {}},
    };
}

// What the server holds: each entry's tag names by entry name, and the tag names.
std::map<QString, TagNames> heldEntries(const std::shared_ptr<MemorySessionStore> &session)
{
    ApiRepository repository(session, std::make_shared<HttpClient>());
    std::map<QString, TagNames> held;
    for (const Entry &entry : runToEnd(repository.getEntries())) {
        TagNames names;
        for (const Tag &tag : entry.tags)
            names.insert(tag.name);
        held[entry.name] = names;
        if (entry.notes != QStringLiteral("notes of ") + entry.name
            || !entry.url.startsWith(QStringLiteral("https://example.org/")))
            qWarning("the merge changed more than the tags of %s", qPrintable(entry.name));
    }
    return held;
}

TagNames heldTags(const std::shared_ptr<MemorySessionStore> &session)
{
    ApiRepository repository(session, std::make_shared<HttpClient>());
    TagNames names;
    for (const Tag &tag : runToEnd(repository.getTags()))
        names.insert(tag.name);
    return names;
}

const JobReport *mergeToReport(JobRig &rig, const Tag &from, const Tag &into)
{
    rig.jobs->add(JobEventMergeTags{from, into});
    if (!QTest::qWaitFor([&] { return std::holds_alternative<JobStateReport>(rig.jobs->state()); }, waitMs))
        return nullptr;
    return &std::get<JobStateReport>(rig.jobs->state()).report;
}

struct Traffic {
    std::mutex mutex;
    QList<QByteArray> saves;   // targets of PUT /api/entries/...
    QList<QByteArray> deletes; // targets of DELETE /api/tags/...
};

FaultProxy::Rule recording(std::shared_ptr<Traffic> traffic, QByteArray refusedTarget = {})
{
    return [traffic, refusedTarget](const FaultProxy::Request &request) {
        std::lock_guard lock(traffic->mutex);
        if (request.method == "PUT" && request.target.startsWith("/api/entries/"))
            traffic->saves.append(request.target);
        if (request.method == "DELETE" && request.target.startsWith("/api/tags/"))
            traffic->deletes.append(request.target);
        return !refusedTarget.isEmpty() && request.target == refusedTarget ? FaultProxy::Action::Answer500
                                                                           : FaultProxy::Action::Forward;
    };
}

QByteArray entryTarget(const Entry &entry)
{
    return "/api/entries/" + entry.id.toUtf8();
}

} // namespace

class TagMergeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<ServerProcess>();
        QVERIFY2(m_server->start(), qPrintable(m_server->error()));
    }

    void mergedEntryReplacesTheTagInItsPlace()
    {
        const Tag a{QStringLiteral("1"), QStringLiteral("a")}, b{QStringLiteral("2"), QStringLiteral("b")},
            c{QStringLiteral("3"), QStringLiteral("c")};
        const auto namesOf = [](const Entry &entry) {
            QStringList names;
            for (const Tag &tag : entry.tags)
                names.append(tag.name);
            return names;
        };
        QCOMPARE(namesOf(mergedEntry(Entry{QStringLiteral("e"), {}, {}, {}, {c, a}}, a, b)), QStringList({"c", "b"}));
        QCOMPARE(namesOf(mergedEntry(Entry{QStringLiteral("e"), {}, {}, {}, {a, c, b}}, a, b)),
                 QStringList({"b", "c"}));
        QCOMPARE(namesOf(mergedEntry(Entry{QStringLiteral("e"), {}, {}, {}, {b, a}}, a, b)), QStringList({"b"}));
    }

    // Every entry carrying "go" is saved once with "Go" instead, the others are not sent at
    // all, and then "go" is deleted.
    void cleanMerge()
    {
        const Account account = seededAccount(serverUrl());
        auto traffic = std::make_shared<Traffic>();
        FaultProxy proxy(m_server->port(), recording(traffic));
        JobRig rig(sessionAt(account.session, proxy.baseUrl()), quickRetries);
        const JobReport *report
            = mergeToReport(rig, account.tags.at(QStringLiteral("go")), account.tags.at(QStringLiteral("Go")));
        QVERIFY(report);
        verifyCountsAddUp(*report, 4); // three entries and the tag
        QCOMPARE(report->count(ReportOutcome::Done), 4);
        QCOMPARE(report->end(), JobEnd::Finished);
        QCOMPARE(report->summary(), QStringLiteral("4 of 4 done."));

        QCOMPARE(heldEntries(account.session), afterMergingGoIntoGo());
        QCOMPARE(heldTags(account.session), (TagNames{"Go", "rust"}));
        {
            std::lock_guard lock(traffic->mutex);
            const QList<QByteArray> saved{entryTarget(account.entries.at("only go")),
                                          entryTarget(account.entries.at("both")),
                                          entryTarget(account.entries.at("go and rust"))};
            QCOMPARE(QSet<QByteArray>(traffic->saves.cbegin(), traffic->saves.cend()),
                     QSet<QByteArray>(saved.cbegin(), saved.cend()));
            QCOMPARE(traffic->saves.size(), 3);
            QCOMPARE(traffic->deletes, QList<QByteArray>({"/api/tags/" + account.tags.at("go").id.toUtf8()}));
        }
        verifyOneRefreshEach(rig);
    }

    // One save keeps failing: the others are saved, the old tag stays, and the report says
    // which. A second run, with the server answering again, saves only that entry and then
    // deletes the tag.
    void failedSaveKeepsTheTagAndASecondRunFinishes()
    {
        const Account account = seededAccount(serverUrl());
        const Entry &stuck = account.entries.at("both");
        const Tag from = account.tags.at(QStringLiteral("go"));
        const Tag into = account.tags.at(QStringLiteral("Go"));
        {
            auto traffic = std::make_shared<Traffic>();
            FaultProxy proxy(m_server->port(), recording(traffic, entryTarget(stuck)));
            JobRig rig(sessionAt(account.session, proxy.baseUrl()), quickRetries);
            const JobReport *report = mergeToReport(rig, from, into);
            QVERIFY(report);
            verifyCountsAddUp(*report, 4);
            QCOMPARE(report->count(ReportOutcome::Done), 2);
            QCOMPARE(report->count(ReportOutcome::Failed), 1);
            QCOMPARE(report->count(ReportOutcome::NotAttempted), 1);
            QCOMPARE(report->notDone().at(0).name, QStringLiteral("both"));
            QCOMPARE(report->notDone().at(0).url, stuck.url);
            QCOMPARE(report->notDone().at(1).name, QStringLiteral("Tag \"go\""));
            QCOMPARE(report->notDone().at(1).reason,
                     QStringLiteral("Kept, because 1 of its entries could not be saved; merge again to finish."));
            QCOMPARE(report->summary(), QStringLiteral("2 of 4 done: 1 failed, 1 not attempted."));
            const std::map<QString, TagNames> expected{
                {"only go", {"Go"}}, {"both", {"go", "Go"}},          {"only Go", {"Go"}},
                {"rust", {"rust"}},  {"go and rust", {"rust", "Go"}}, {"untagged", {}},
            };
            QCOMPARE(heldEntries(account.session), expected);
            QCOMPARE(heldTags(account.session), (TagNames{"go", "Go", "rust"}));
            // Before taking the lock: the proxy needs it to pass the reloads on.
            verifyOneRefreshEach(rig);
            std::lock_guard lock(traffic->mutex);
            QCOMPARE(traffic->saves.count(entryTarget(stuck)), 3); // the save and its two retries
            QCOMPARE(traffic->deletes.size(), 0);
        }
        {
            auto traffic = std::make_shared<Traffic>();
            FaultProxy proxy(m_server->port(), recording(traffic));
            JobRig rig(sessionAt(account.session, proxy.baseUrl()), quickRetries);
            const JobReport *report = mergeToReport(rig, from, into);
            QVERIFY(report);
            verifyCountsAddUp(*report, 2); // the one entry left, and the tag
            QCOMPARE(report->count(ReportOutcome::Done), 2);
            QCOMPARE(heldEntries(account.session), afterMergingGoIntoGo());
            QCOMPARE(heldTags(account.session), (TagNames{"Go", "rust"}));
            // Before taking the lock: the proxy needs it to pass the reloads on.
            verifyOneRefreshEach(rig);
            std::lock_guard lock(traffic->mutex);
            QCOMPARE(traffic->saves, QList<QByteArray>({entryTarget(stuck)}));
            QCOMPARE(traffic->deletes.size(), 1);
        }
    }

    // A merge of a tag that no entry carries only deletes it.
    void unusedTagIsOnlyDeleted()
    {
        Account account = seededAccount(serverUrl());
        ApiRepository repository(account.session, std::make_shared<HttpClient>());
        const Tag unused = runToEnd(repository.createNewTag(NewTag{QStringLiteral("unused")}));
        JobRig rig(account.session, quickRetries);
        const JobReport *report = mergeToReport(rig, unused, account.tags.at(QStringLiteral("rust")));
        QVERIFY(report);
        verifyCountsAddUp(*report, 1);
        QCOMPARE(report->count(ReportOutcome::Done), 1);
        QCOMPARE(heldTags(account.session), (TagNames{"go", "Go", "rust"}));
        verifyOneRefreshEach(rig);
    }

private:
    std::unique_ptr<ServerProcess> m_server;
    QString serverUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server->port()); }
};

QTEST_GUILESS_MAIN(TagMergeTest)
#include "TagMergeTest.moc"
