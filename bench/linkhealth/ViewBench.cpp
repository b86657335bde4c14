// The Link health view and a check, in the real program window against a real lorvan-server:
// ENTRIES generated entries (the server's demo data, default 100,000), each with a kept result
// of an earlier check (1 in 10 gone, 1 in 20 moved, 1 in 20 unsure, the rest fine), except
// CHECKED of them (default 1,000), renamed "Local link N" and pointing at a local site, that
// were never checked.
//
// As a user does it: the "Link health" button turns the view on; the search narrows it to
// the local links; "Check links…" offers the entries shown, and the check runs as a job.
// Prints, for turning the view on and for the check (until its report, then until the view
// has read the results again), the time, the longest frame (start to swap) and the longest
// stall of the user-interface thread; and the resident memory before and after.
// Run it on a display (xvfb-run). Never fails on a time.
//   bench_link_health_view [ENTRIES] [CHECKED]

#include "AppHarness.h"
#include "DemoAccount.h"
#include "FrameLog.h"
#include "ResidentMemory.h"
#include "RunUntil.h"
#include "TaskRunner.h"
#include "TestHttpServer.h"
#include "UiSetup.h"
#include "bloc/entries/EntriesBloc.h"
#include "bloc/jobs/JobBloc.h"
#include "jobs/LinkResults.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QTest>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;
using lorvan::bench::fail;
using lorvan::bench::FrameLog;
using lorvan::bench::objectProperty;
using lorvan::bench::runUntil;

namespace {

// Renames every n-th entry of the bench user "Local link <id>" and points it at the local
// site, `checked` in all.
QByteArray pointAtSite(int entries, int checked, const QString &site)
{
    return QStringLiteral("UPDATE entries SET name = 'Local link ' || id, url = '%1/page/' || id "
                          "WHERE id IN (SELECT id FROM (SELECT e.id, row_number() OVER (ORDER BY "
                          "e.id) AS n FROM entries e JOIN users u ON u.id = e.user_id WHERE "
                          "u.username = '%2') WHERE n % %3 = 0 LIMIT %4);")
        .arg(site, bench::DemoAccount::user)
        .arg(std::max(1, entries / checked))
        .arg(checked)
        .toUtf8();
}

// The kept result of an earlier check of each entry but the local ones.
QList<StoredLinkHealth> earlierResults(const QList<Entry> &entries)
{
    QList<StoredLinkHealth> results;
    const QDateTime earlier = QDateTime::currentDateTimeUtc().addDays(-30);
    for (int at = 0; at < entries.size(); ++at) {
        const Entry &entry = entries[at];
        if (entry.name.startsWith(QStringLiteral("Local link")))
            continue;
        StoredLinkHealth result{entry.url, StoredLinkClass::Ok, 200, {}, QStringLiteral("The page is there."), earlier};
        if (at % 10 == 0)
            result = {entry.url, StoredLinkClass::Gone, 404, {}, QStringLiteral("The server answered 404."), earlier};
        else if (at % 20 == 1)
            result = {entry.url,
                      StoredLinkClass::Moved,
                      200,
                      entry.url + QStringLiteral("-new"),
                      QStringLiteral("Moved for good."),
                      earlier};
        else if (at % 20 == 3)
            result = {entry.url, StoredLinkClass::Unsure, 403, {}, QStringLiteral("The site refused."), earlier};
        results.append(result);
    }
    return results;
}

void print(const char *what, double ms, const std::vector<double> &frames, double stall)
{
    std::printf("%s: %.0f ms; %zu frames, longest %.1f ms; longest stall of the user-interface thread %.1f ms\n", what,
                ms, frames.size(), bench::longest(frames), stall);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    setUpQuickUi();
    const QStringList args = QCoreApplication::arguments();
    const int entryCount = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int checked = args.size() > 2 ? args.at(2).toInt() : 1000;
    if (entryCount < 1 || checked < 1 || checked > entryCount)
        return fail("usage: bench_link_health_view [ENTRIES] [CHECKED], with 0 < CHECKED <= ENTRIES");

    test::TestHttpServer site;
    site.onAny(test::ScriptedAnswer::text(200, "text/html", ""));
    bench::DemoAccount server(entryCount);
    if (!server.start() || !server.changeData(pointAtSite(entryCount, checked, site.baseUrl())))
        return 1;
    const auto store = server.signIn();

    test::AppHarness app(store, 1024);
    auto entries = app.registry().get<EntriesBloc>();
    QQuickItem *page = nullptr;
    QObject *filtered = nullptr;
    if (!runUntil(
            [&] {
                page = app.find(QStringLiteral("EntryListPage"));
                filtered = objectProperty(page, "filteredEntries");
                const auto *data = std::get_if<EntriesStateData>(&entries->state());
                return data && data->entries.size() == entryCount && filtered
                    && filtered->property("count").toInt() == entryCount;
            },
            120000))
        return fail("the entry list did not come up");
    const QList<Entry> all = std::get<EntriesStateData>(entries->state()).entries;
    const QList<StoredLinkHealth> results = earlierResults(all);
    auto linkResults = app.registry().get<LinkResults>();
    const std::optional<LinkAccount> account = test::runToEnd(linkResults->follow());
    if (!account)
        return fail("no account to keep results for");
    test::runToEnd(linkResults->record(*account, results));
    int notFine = 0;
    for (const StoredLinkHealth &result : results)
        notFine += result.linkClass == StoredLinkClass::Ok ? 0 : 1;
    const int inView = notFine + (entryCount - int(results.size()));
    runUntil([] { return false; }, 500);
    const double memoryBefore = bench::residentMegabytes();

    // The view turned on.
    FrameLog frames(app.window());
    QElapsedTimer clock;
    frames.start();
    clock.start();
    app.click(app.find(QStringLiteral("linkHealth")));
    if (!runUntil([&] { return filtered->property("count").toInt() == inView; }, 60000))
        return fail("the view did not show the links to look at");
    const double viewMs = clock.nsecsElapsed() / 1e6;
    runUntil([] { return false; }, 300);
    print(qPrintable(QStringLiteral("Link health view on (%1 of %2 entries)").arg(inView).arg(entryCount)), viewMs,
          frames.stop(), frames.longestStall());

    // Narrowed to the local links, checked as the dialog offers them.
    app.typeInto(app.find(QStringLiteral("search")), QStringLiteral("Local link"));
    if (!runUntil([&] { return filtered->property("count").toInt() == checked; }, 60000))
        return fail("the search did not narrow the view to the local links");
    app.click(app.find(QStringLiteral("checkLinks")));
    QQuickItem *confirm = nullptr;
    if (!runUntil(
            [&] {
                confirm = app.findVisible([](QQuickItem *item) {
                    return item->objectName() == QLatin1String("confirm") && item->isEnabled();
                });
                return confirm != nullptr && app.find(QStringLiteral("checkOnlyShown")) != nullptr;
            },
            10000))
        return fail("the check's dialog did not offer the entries shown");
    runUntil([] { return false; }, 300);
    auto jobs = app.registry().get<JobBloc>();
    frames.start();
    clock.restart();
    app.click(confirm);
    if (!runUntil([&] { return std::holds_alternative<JobStateReport>(jobs->state()); }, 600000))
        return fail("the check did not end");
    const double reportMs = clock.nsecsElapsed() / 1e6;
    const JobReport report = std::get<JobStateReport>(jobs->state()).report;
    // The fine links leave the view once it has read the results again.
    if (!runUntil([&] { return filtered->property("count").toInt() == 0; }, 60000))
        return fail("the view did not follow the check");
    const double followedMs = clock.nsecsElapsed() / 1e6;
    runUntil([] { return false; }, 300);
    const std::vector<double> during = frames.stop();
    print(qPrintable(QStringLiteral("check of %1 links (%2), until the report").arg(checked).arg(report.summary())),
          reportMs, during, frames.longestStall());
    std::printf("the view followed the results %.0f ms after the check began\n", followedMs);
    std::printf("resident memory: %.1f MB before the view, %.1f MB after the check\n", memoryBefore,
                bench::residentMegabytes());
    return 0;
}
