// Checking many links over a few local sites: the sites count the connections they see
// at once, a slow site holds up only its own links, and Cancel ends the job at once.
#include "linkhealth/LinkChecker.h"

#include "LocalWeb.h"
#include "TaskRunner.h"
#include "TestHttpServer.h"

#include <QTest>

using namespace lorvan;
using namespace lorvan::test;
using namespace std::chrono_literals;

class LinkPolitenessTest : public QObject {
    Q_OBJECT

private slots:
    void neverMoreThanTwoPerSiteNorSixteenInAll();
    void aSlowSiteHoldsUpOnlyItsOwnLinksAndCancelEndsAtOnce();
    void cancelEndsAWaitTheSiteAskedFor();
};

void LinkPolitenessTest::neverMoreThanTwoPerSiteNorSixteenInAll()
{
    // Ten sites could take twenty requests at two each; sixteen is the limit in all.
    LocalWeb web(10);
    QStringList urls;
    for (int link = 0; link < 30; ++link) {
        for (int site = 0; site < 10; ++site)
            urls.append(web.url(site, QStringLiteral("/held/%1").arg(link)));
    }
    LinkChecker checker;
    QList<int> progress;
    checker.setProgress([&progress](int done, int total) {
        QCOMPARE(total, 300);
        progress.append(done);
    });
    int handedOver = 0;
    checker.setChecked([&handedOver](const LinkCheck &) { ++handedOver; });

    QCoro::Task<QList<LinkCheck>> running = checker.run(urls);
    // Held answers keep every request in flight: the job takes all the room it is allowed.
    QTRY_COMPARE(web.heldCount(), 16);
    QCOMPARE(web.mostOpenAtOnce(), 16);
    QCOMPARE(web.mostOpenOnOneSite(), 2);
    QVERIFY(progress == QList<int>{0});
    web.releaseHeld();
    const QList<LinkCheck> results = runToEnd(std::move(running), 120s);

    QCOMPARE(results.size(), 300);
    for (const LinkCheck &check : results)
        QCOMPARE(healthWord(check.health), QStringLiteral("OK"));
    QCOMPARE(web.requestCount(), 300);
    QCOMPARE(web.mostOpenAtOnce(), 16);
    QCOMPARE(web.mostOpenOnOneSite(), 2);
    QCOMPARE(handedOver, 300);
    QCOMPARE(progress.size(), 301);
    for (int step = 0; step <= 300; ++step)
        QCOMPARE(progress.at(step), step);
    QVERIFY(!checker.isCancelled());
}

void LinkPolitenessTest::aSlowSiteHoldsUpOnlyItsOwnLinksAndCancelEndsAtOnce()
{
    LocalWeb web(5);
    QStringList urls;
    // The slow site's links come first: a check that took links in order would wait on them.
    for (int link = 0; link < 20; ++link)
        urls.append(web.url(0, QStringLiteral("/held/%1").arg(link)));
    QStringList quick;
    for (int site = 1; site < 5; ++site) {
        for (int link = 0; link < 10; ++link)
            quick.append(web.url(site, QStringLiteral("/after/0/%1").arg(link)));
    }
    urls += quick;
    LinkChecker checker; // ten seconds per request: only aborting ends the held ones soon
    int done = 0;
    checker.setProgress([&done](int finished, int) { done = finished; });

    QCoro::Task<QList<LinkCheck>> running = checker.run(urls);
    QTRY_COMPARE(done, 40);
    QCOMPARE(web.heldCount(), 2);
    checker.cancel();
    const QList<LinkCheck> results = runToEnd(std::move(running), 5s);

    QVERIFY(checker.isCancelled());
    QStringList checked;
    for (const LinkCheck &check : results)
        checked.append(check.url);
    checked.sort();
    quick.sort();
    QCOMPARE(checked, quick);
    QTRY_COMPARE(web.openConnections(), 0);
    QCOMPARE(web.requestCount(), 42);
    QCOMPARE(web.mostOpenOnOneSite(), 2);
}

void LinkPolitenessTest::cancelEndsAWaitTheSiteAskedFor()
{
    TestHttpServer server;
    ScriptedAnswer busy = ScriptedAnswer::text(429, "text/html", "");
    busy.headers = {{"Retry-After", "25"}};
    server.on("HEAD", "/page", busy);
    LinkChecker checker;

    QCoro::Task<QList<LinkCheck>> running = checker.run({server.baseUrl() + "/page"});
    QTRY_COMPARE(server.requests().size(), 1);
    checker.cancel();
    const QList<LinkCheck> results = runToEnd(std::move(running), 5s);

    QVERIFY(results.isEmpty());
    QCOMPARE(server.requests().size(), 1);
}

QTEST_GUILESS_MAIN(LinkPolitenessTest)
#include "LinkPolitenessTest.moc"
