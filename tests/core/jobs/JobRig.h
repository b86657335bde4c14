#pragma once

// The job container with the containers it talks to, over one repository signed in to a
// real lorvan-server (directly or through a fault proxy), with the session in memory; and a
// second repository that reads what the server holds, directly.

#include "FreshAccount.h"
#include "TaskRunner.h"

#include "bloc/authentication/AuthenticationBloc.h"
#include "bloc/entries/EntriesBloc.h"
#include "bloc/jobs/JobBloc.h"
#include "bloc/tags/TagBloc.h"
#include "http/HttpClient.h"
#include "repository/ApiRepository.h"
#include "repository/MemorySessionStore.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

namespace lorvan::test {

// The same session, sent to another address (the proxy in front of the server).
inline std::shared_ptr<MemorySessionStore> sessionAt(const std::shared_ptr<MemorySessionStore> &session,
                                                     const QString &url)
{
    auto store = std::make_shared<MemorySessionStore>();
    store->setValue(SessionKey::Url, url);
    store->setValue(SessionKey::Username, *session->value(SessionKey::Username));
    store->setValue(SessionKey::Token, *session->value(SessionKey::Token));
    return store;
}

struct JobRig {
    // With `withLinkResults`, the containers keep the results of link checks (in the data
    // folder the test has chosen).
    JobRig(std::shared_ptr<MemorySessionStore> session, JobRunnerOptions options, bool withLinkResults = false,
           LinkCheckOptions checkOptions = {})
        : store(std::move(session))
        , repository(std::make_shared<ApiRepository>(store, http))
        , linkResults(withLinkResults ? std::make_shared<LinkResults>(repository) : nullptr)
        , authentication(std::make_shared<AuthenticationBloc>(repository))
        , entries(std::make_shared<EntriesBloc>(repository, linkResults))
        , tags(std::make_shared<TagBloc>(repository, authentication, entries))
        , jobs(std::make_shared<JobBloc>(repository, authentication, entries, tags, options, linkResults, checkOptions))
    {
    }
    ~JobRig()
    {
        const std::initializer_list<BlocBase *> blocs{jobs.get(), tags.get(), entries.get(), authentication.get()};
        // A job ends with reloads the test need not wait for; they end before the containers
        // go, or their requests outlive them (and the sanitizer reports their frames as leaked).
        const bool settled = QTest::qWaitFor(
            [&] {
                return std::all_of(blocs.begin(), blocs.end(), [](BlocBase *b) { return b->runningHandlers() == 0; });
            },
            30000);
        if (!settled)
            qWarning("A container was still handling an event when the test rig went");
        for (BlocBase *bloc : blocs)
            bloc->close();
    }
    JobRig(const JobRig &) = delete;
    JobRig &operator=(const JobRig &) = delete;

    std::shared_ptr<MemorySessionStore> store;
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
    std::shared_ptr<ApiRepository> repository;
    std::shared_ptr<LinkResults> linkResults;
    std::shared_ptr<AuthenticationBloc> authentication;
    std::shared_ptr<EntriesBloc> entries;
    std::shared_ptr<TagBloc> tags;
    std::shared_ptr<JobBloc> jobs;
    QSignalSpy entriesEvents{entries.get(), &BlocBase::eventAdded};
    QSignalSpy tagEvents{tags.get(), &BlocBase::eventAdded};
    QSignalSpy authenticationEvents{authentication.get(), &BlocBase::eventAdded};
};

inline int countOf(const QSignalSpy &spy, const QString &text)
{
    int count = 0;
    for (const QList<QVariant> &arguments : spy) {
        if (arguments.value(0).toString() == text)
            ++count;
    }
    return count;
}

// Every item of the job is counted once, and every one not done is listed with why.
inline void verifyCountsAddUp(const JobReport &report, int items)
{
    int sum = 0;
    for (ReportOutcome outcome : {ReportOutcome::Done, ReportOutcome::Skipped, ReportOutcome::Refused,
                                  ReportOutcome::Failed, ReportOutcome::NotAttempted})
        sum += report.count(outcome);
    QCOMPARE(report.total(), items);
    QCOMPARE(sum, items);
    QCOMPARE(report.notDone().size(), items - report.count(ReportOutcome::Done));
    for (const ReportItem &item : report.notDone()) {
        QVERIFY(!item.url.isEmpty() || !item.name.isEmpty());
        QVERIFY2(!item.reason.isEmpty(), qPrintable(item.name + u' ' + item.url));
    }
}

// Waits for the one reload of each list that ends a job that changed something, and checks
// that nothing else was asked of either container.
inline void verifyOneRefreshEach(JobRig &rig)
{
    constexpr int reloadWaitMs = 120000;
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<EntriesStateData>(rig.entries->state()), reloadWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<TagStateData>(rig.tags->state()), reloadWaitMs);
    QCOMPARE(countOf(rig.entriesEvents, QStringLiteral("EntriesEventRefresh")), 1);
    QCOMPARE(countOf(rig.tagEvents, QStringLiteral("TagEventRefresh")), 1);
    QCOMPARE(rig.entriesEvents.size(), 1);
    QCOMPARE(rig.tagEvents.size(), 1);
}

} // namespace lorvan::test
