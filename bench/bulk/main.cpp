// Bulk tagging at scale, in the real program window against a real lorvan-server: ENTRIES
// generated entries (the server's demo data, default 100,000), of which every n-th also
// carries the tag "bench sample" so that exactly SHOWN of them (default 10,000) pass the
// list page's tag filter. With that tag picked in the filter, Ctrl+A on the grid picks every
// card shown, and "Add tags" adds one more tag to all of them through the picker, as a user
// does it: one job, four requests in flight, then one reload of the collection.
//
// Prints the entries shown and picked; the work of Ctrl+A (the key event handled on the
// user-interface thread, the marks of the cards in view included; median of 7) and its time to
// the next frame; the time from the picker's confirmation to the job's report and to the
// reloaded list on screen; and, during the job and during the reload, the longest frame
// (start to swap) and the longest stall of the user-interface thread (no frame can be shown
// while it lasts).
// Run it on a display (xvfb-run). Never fails on a time.
//   bench_bulk_tagging [ENTRIES] [SHOWN]

#include "AppHarness.h"
#include "DemoAccount.h"
#include "FrameLog.h"
#include "GridSelection.h"
#include "RunUntil.h"
#include "TaskRunner.h"
#include "UiSetup.h"
#include "bloc/entries/EntriesBloc.h"
#include "bloc/jobs/JobBloc.h"
#include "bloc/tags/TagBloc.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;
using lorvan::bench::fail;
using lorvan::bench::FrameLog;
using lorvan::bench::objectProperty;
using lorvan::bench::runUntil;

namespace {

const QString sampleTag = QStringLiteral("bench sample");

// Gives the tag "bench sample" to every n-th entry of the bench user in id order, `shown` in
// all.
QByteArray markSample(int entries, int shown)
{
    return QStringLiteral(R"sql(
        BEGIN;
        INSERT INTO tags (user_id, name) SELECT id, '%1' FROM users WHERE username = '%2';
        INSERT INTO entry_tags (entry_id, tag_id, position)
            SELECT id, (SELECT t.id FROM tags t JOIN users u ON u.id = t.user_id
                        WHERE u.username = '%2' AND t.name = '%1'), 100 FROM (
                SELECT e.id, row_number() OVER (ORDER BY e.id) AS n FROM entries e
                JOIN users u ON u.id = e.user_id WHERE u.username = '%2')
            WHERE n % %3 = 0 LIMIT %4;
        COMMIT;)sql")
        .arg(sampleTag, bench::DemoAccount::user)
        .arg(std::max(1, entries / shown))
        .arg(shown)
        .toUtf8();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    setUpQuickUi();
    const QStringList args = QCoreApplication::arguments();
    const int entryCount = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int wanted = args.size() > 2 ? args.at(2).toInt() : 10000;
    if (entryCount < 1 || wanted < 1 || wanted > entryCount)
        return fail("usage: bench_bulk_tagging [ENTRIES] [SHOWN], with 0 < SHOWN <= ENTRIES");

    bench::DemoAccount account(entryCount);
    if (!account.start() || !account.changeData(markSample(entryCount, wanted)))
        return 1;
    const auto store = account.signIn();

    test::AppHarness app(store, 1024);
    auto entries = app.registry().get<EntriesBloc>();
    auto tags = app.registry().get<TagBloc>();
    QQuickItem *page = nullptr;
    QObject *filtered = nullptr;
    if (!runUntil(
            [&] {
                page = app.find(QStringLiteral("EntryListPage"));
                filtered = objectProperty(page, "filteredEntries");
                const auto *data = std::get_if<EntriesStateData>(&entries->state());
                return data && data->entries.size() == entryCount && filtered
                    && filtered->property("count").toInt() == entryCount
                    && std::holds_alternative<TagStateData>(tags->state());
            },
            120000))
        return fail("the entry list did not come up");
    auto *picks = qobject_cast<GridSelection *>(objectProperty(page, "picks"));
    QObject *filterTags = objectProperty(page, "selectedTags");
    const QList<Tag> allTags = std::get<TagStateData>(tags->state()).tags;
    const auto sample
        = std::find_if(allTags.begin(), allTags.end(), [](const Tag &tag) { return tag.name == sampleTag; });
    if (!picks || !filterTags || sample == allTags.end())
        return fail("no picks, tag filter or sample tag on the page");
    // Ticked in the filter, as the tag selector's menu does it.
    QMetaObject::invokeMethod(filterTags, "toggle", Q_ARG(QString, sample->id), Q_ARG(QString, sample->name));
    if (!runUntil([&] { return filtered->property("count").toInt() < entryCount; }, 10000))
        return fail("the tag filter did not narrow the list");
    const int shown = filtered->property("count").toInt();
    std::printf("entries %d, shown by the tag filter \"%s\": %d%s\n", entryCount, qPrintable(sampleTag), shown,
                shown == wanted ? "" : " (NOT the number asked for)");

    // The grid takes the keyboard at a card clicked with Ctrl (which picks it); Esc drops the
    // pick and leaves the keyboard there.
    QQuickItem *card = app.findVisible([](QQuickItem *item) { return item->objectName() == "EntryListCard"; });
    if (!card)
        return fail("no card on screen");
    const QPointF centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2));
    QTest::mouseClick(app.window(), Qt::LeftButton, Qt::ControlModifier, centre.toPoint());
    runUntil([] { return false; }, 300);

    // Ctrl+A: the key event is handled synchronously, so its time is the work of selecting
    // all; the next frame follows. Seven rounds, each after Esc and a quiet moment.
    FrameLog frames(app.window());
    std::vector<double> work, marksFrame;
    QElapsedTimer clock;
    for (int round = 0; round < 7; ++round) {
        QTest::keyClick(app.window(), Qt::Key_Escape);
        runUntil([] { return false; }, 300);
        if (picks->count() != 0)
            return fail("Esc did not drop the picks");
        frames.start();
        clock.restart();
        QTest::keyClick(app.window(), Qt::Key_A, Qt::ControlModifier);
        work.push_back(clock.nsecsElapsed() / 1e6);
        runUntil([&] { return false; }, 200);
        const std::vector<double> after = frames.stop();
        if (picks->count() != shown)
            return fail("Ctrl+A did not pick every card shown");
        marksFrame.push_back(bench::longest(after));
    }
    std::printf("Ctrl+A picked %d: %.2f ms of work (median of 7; %.2f to %.2f), then a frame of %.1f ms (median)\n",
                picks->count(), median(work), *std::min_element(work.begin(), work.end()),
                *std::max_element(work.begin(), work.end()), median(marksFrame));

    // "Add tags", the first demo tag ticked in the picker, then its confirmation.
    const Tag added = allTags.constFirst();
    app.click(app.find(QStringLiteral("bulkAddTags")));
    if (!runUntil([&] { return app.find(QStringLiteral("bulkTagFilter")) != nullptr; }, 10000))
        return fail("the tag picker did not open");
    // Its name typed into the picker's filter, then its row ticked.
    app.typeInto(app.find(QStringLiteral("bulkTagFilter")), added.name);
    QQuickItem *option = nullptr;
    if (!runUntil(
            [&] {
                option = app.find(QStringLiteral("bulkTagOption_") + added.id);
                return option != nullptr;
            },
            10000))
        return fail("the picker does not offer the tag");
    app.click(option);
    QQuickItem *confirm = app.find(QStringLiteral("bulkTagConfirm"));
    if (!confirm || !confirm->isEnabled())
        return fail("the picker cannot be confirmed");
    runUntil([] { return false; }, 500);

    auto jobs = app.registry().get<JobBloc>();
    int listsDelivered = 0;
    const Subscription counting = entries->listen([&listsDelivered](const EntriesState &state) {
        listsDelivered += std::holds_alternative<EntriesStateData>(state) ? 1 : 0;
    });
    frames.start();
    clock.restart();
    app.click(confirm);
    if (!runUntil([&] { return std::holds_alternative<JobStateReport>(jobs->state()); }, 1200000))
        return fail("the job did not end");
    const double toReportMs = clock.nsecsElapsed() / 1e6;
    const std::vector<double> during = frames.stop();
    const double jobStallMs = frames.longestStall();
    const JobReport report = std::get<JobStateReport>(jobs->state()).report;

    // The one reload that follows, until the grid shows the new list and a frame is drawn.
    frames.start();
    const bool reloaded
        = runUntil([&] { return listsDelivered > 0 && filtered->property("count").toInt() == shown; }, 120000);
    const double toListMs = clock.nsecsElapsed() / 1e6;
    runUntil([] { return false; }, 300);
    const std::vector<double> reload = frames.stop();
    const double reloadStallMs = frames.longestStall();
    if (!reloaded)
        return fail("the list was not reloaded");

    std::printf("add one tag to %d: report after %.1f s, reloaded list after %.1f s (%s)\n", shown, toReportMs / 1000,
                toListMs / 1000, qPrintable(report.summary()));
    std::printf("during the job: %zu frames, longest %.1f ms (median %.1f ms); longest stall of the user-interface "
                "thread %.1f ms\n",
                during.size(), bench::longest(during), median(during), jobStallMs);
    std::printf("during the reload: longest frame %.1f ms, longest stall of the user-interface thread %.1f ms\n",
                bench::longest(reload), reloadStallMs);
    return 0;
}
