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

} // namespace

class LinkHealthFeedTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void theViewShowsTheKeptResultsAndFollowsACheck();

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

QTEST_MAIN(LinkHealthFeedTest)
#include "LinkHealthFeedTest.moc"
