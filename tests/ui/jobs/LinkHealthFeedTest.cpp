// The list page's Link health view fed from the results kept on this machine: read when the
// view is asked for, matched with the entries shown, and read again when a check ends.
// Through the program's own services and window, against a real lorvan-server and a local
// site for the links.

#include "AppHarness.h"
#include "BackgroundJob.h"
#include "EntryCollection.h"
#include "FreshAccount.h"
#include "ServerProcess.h"
#include "TaskRunner.h"
#include "TestHttpServer.h"

#include "bloc/jobs/JobBloc.h"
#include "http/HttpClient.h"
#include "jobs/LinkResults.h"
#include "repository/ApiRepository.h"
#include "repository/MemorySessionStore.h"

#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QTest>

Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;
using namespace lorvan::test;

namespace {

constexpr int waitMs = 60000;

QStringList shownNames(const EntryFilterModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 0).data(EntryFilterModel::NameRole).toString();
    return names;
}

// "Name: group" for each row the view shows.
QStringList shownGroups(const EntryFilterModel &model)
{
    QStringList groups;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex at = model.index(row, 0);
        groups << at.data(EntryFilterModel::NameRole).toString() + QStringLiteral(": ")
                + at.data(EntryFilterModel::LinkHealthRole).toString();
    }
    return groups;
}

} // namespace

class LinkHealthFeedTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void theViewShowsTheKeptResultsAndFollowsACheck();
    void theViewFollowsACheckAsItsResultsCome();

private:
    ServerProcess m_server;
};

void LinkHealthFeedTest::theViewShowsTheKeptResultsAndFollowsACheck()
{
    TestHttpServer site;
    site.on("HEAD", "/fine", ScriptedAnswer::text(200, "text/html", ""));
    const QString gone = QStringLiteral("https://gone.example/");
    const QString moved = QStringLiteral("https://moved.example/");
    const QString unchecked = site.baseUrl() + QStringLiteral("/fine");
    auto store = freshAccount(QStringLiteral("http://127.0.0.1:%1").arg(m_server.port()));
    {
        ApiRepository repository(store, std::make_shared<HttpClient>());
        for (const auto &[name, url] : {std::pair{"Gone", gone}, {"Moved", moved}, {"Unchecked", unchecked}})
            runToEnd(repository.createNewEntry(NewEntry{QString::fromUtf8(name), url, {}, {}}));
    }

    AppHarness app(store, 1024);
    QTRY_VERIFY(app.find(QStringLiteral("mainLayout")));
    app.waitForLists();
    // Results an earlier check kept.
    auto results = app.registry().get<LinkResults>();
    const std::optional<LinkAccount> account = runToEnd(results->follow());
    QVERIFY(account);
    const QDateTime earlier = QDateTime::currentDateTimeUtc().addDays(-1);
    runToEnd(results->record(
        *account,
        {StoredLinkHealth{gone, StoredLinkClass::Gone, 404, {}, QStringLiteral("The page is gone."), earlier},
         StoredLinkHealth{moved, StoredLinkClass::Moved, 200, QStringLiteral("https://new.example/"),
                          QStringLiteral("Moved for good."), earlier}}));

    auto *collection = app.engine()->singletonInstance<EntryCollection *>(qmlTypeId("Lorvan", 1, 0, "EntryCollection"));
    EntryFilterModel &shown = *collection->shown();
    shown.setLinkHealthOnly(true);
    collection->showLinkHealth();
    QTRY_COMPARE_WITH_TIMEOUT(shownNames(shown), (QStringList{"Gone", "Moved", "Unchecked"}), waitMs);
    QCOMPARE(shown.index(0, 0).data(EntryFilterModel::LinkReasonRole).toString(), QStringLiteral("The page is gone."));
    QCOMPARE(shown.index(2, 0).data(EntryFilterModel::LinkHealthRole).toString(), QStringLiteral("unchecked"));

    // A check of the one never checked, as the screens start it: once it ends, the view reads
    // the results again, and the link found fine leaves it.
    auto *job = app.engine()->singletonInstance<BackgroundJob *>(qmlTypeId("Lorvan", 1, 0, "BackgroundJob"));
    job->checkLinks({shown.entry(2)}, false);
    QCOMPARE(job->kind(), BackgroundJob::CheckLinks);
    QCOMPARE(job->title(), QStringLiteral("Check links"));
    QTRY_COMPARE_WITH_TIMEOUT(shownNames(shown), (QStringList{"Gone", "Moved"}), waitMs);
    QTRY_COMPARE(job->status(), BackgroundJob::Finished);
    QCOMPARE(job->report().done(), 1);
    shown.setLinkHealthOnly(false);
    QCOMPARE(shown.index(2, 0).data(EntryFilterModel::LinkHealthRole).toString(), QStringLiteral("ok"));
    QTRY_VERIFY(app.registry().get<JobBloc>()->runningHandlers() == 0);
}

// A check whose last link answers only when let: the links answered meanwhile take their
// groups while it still runs, and when its report comes the view already holds every result.
void LinkHealthFeedTest::theViewFollowsACheckAsItsResultsCome()
{
    TestHttpServer site;
    for (const QByteArray &method : {QByteArray("HEAD"), QByteArray("GET")}) {
        site.on(method, "/gone", ScriptedAnswer::text(404, "text/html", ""));
        site.on(method, "/fine", ScriptedAnswer::text(200, "text/html", ""));
        site.on(method, "/slow", ScriptedAnswer::held(ScriptedAnswer::text(404, "text/html", "")));
    }
    auto store = freshAccount(QStringLiteral("http://127.0.0.1:%1").arg(m_server.port()));
    {
        ApiRepository repository(store, std::make_shared<HttpClient>());
        for (const char *name : {"gone", "fine", "slow"})
            runToEnd(repository.createNewEntry(
                NewEntry{QString::fromUtf8(name), site.baseUrl() + u'/' + QString::fromUtf8(name), {}, {}}));
    }
    AppHarness app(store, 1024);
    app.waitForLists();
    auto *collection = app.engine()->singletonInstance<EntryCollection *>(qmlTypeId("Lorvan", 1, 0, "EntryCollection"));
    EntryFilterModel &shown = *collection->shown();
    shown.setLinkHealthOnly(true);
    collection->showLinkHealth();
    QTRY_COMPARE_WITH_TIMEOUT(shownGroups(shown),
                              (QStringList{"gone: unchecked", "fine: unchecked", "slow: unchecked"}), waitMs);

    // What the view holds at the very moment the report arrives.
    QStringList atReport;
    auto jobs = app.registry().get<JobBloc>();
    const Subscription watching = jobs->listen([&](const JobState &state) {
        if (std::holds_alternative<JobStateReport>(state))
            atReport = shownGroups(shown);
    });
    auto *job = app.engine()->singletonInstance<BackgroundJob *>(qmlTypeId("Lorvan", 1, 0, "BackgroundJob"));
    job->checkLinks(shown.entries(), true);
    QTRY_COMPARE_WITH_TIMEOUT(site.heldCount(), 1, waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(shownGroups(shown), (QStringList{"gone: broken", "slow: unchecked"}), waitMs);
    QCOMPARE(site.heldCount(), 1);
    QCOMPARE(job->status(), BackgroundJob::Running);

    site.releaseHeld();
    QTRY_COMPARE_WITH_TIMEOUT(job->status(), BackgroundJob::Finished, waitMs);
    QCOMPARE(atReport, (QStringList{"gone: broken", "slow: broken"}));
    QCOMPARE(shownGroups(shown), atReport);
    QTRY_VERIFY(jobs->runningHandlers() == 0);
}

QTEST_MAIN(LinkHealthFeedTest)
#include "LinkHealthFeedTest.moc"
