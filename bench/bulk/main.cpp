// Bulk tagging at scale, in the real program window against a real lorvan-server holding
// ENTRIES demo entries (default 100,000): the grid is narrowed by a search (default "Notes on",
// about a seventh of the demo titles), every shown entry is picked with select-all (as Ctrl+A
// does), and one tag is added to all of them as one job (four requests in flight). Prints the
// entries shown, the work of selecting all, the time from the start of the job to its report
// and to the reloaded list, and the longest time the user-interface thread was busy in one
// go meanwhile: no frame can be drawn faster than that.
// Run it on a display (xvfb-run). Never fails on a time.
//   bench_bulk_tagging [ENTRIES] [SEARCH]

#include "AppHarness.h"
#include "ServerProcess.h"
#include "TaskRunner.h"
#include "UiSetup.h"
#include "GridSelection.h"
#include "bloc/entries/EntriesBloc.h"
#include "bloc/jobs/JobBloc.h"
#include "bloc/tags/TagBloc.h"
#include "http/HttpClient.h"
#include "repository/ApiRepository.h"
#include "repository/MemorySessionStore.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;

namespace {

const QString user = QStringLiteral("bench");
const QString password = QStringLiteral("bench-password");

// The longest gap between turns of the event loop, watched by a timer that fires at every turn.
class StallWatch {
public:
    StallWatch()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    double stopMs()
    {
        m_timer.stop();
        return m_longest / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    setUpQuickUi();
    const QStringList args = QCoreApplication::arguments();
    const int entryCount = args.size() > 1 ? args.at(1).toInt() : 100000;
    const QString search = args.size() > 2 ? args.at(2) : QStringLiteral("Notes on");

    ServerProcess server({QStringLiteral("--demo-user"), user, QStringLiteral("--demo-password"), password,
                          QStringLiteral("--demo-entries"), QString::number(entryCount)});
    if (!server.start()) {
        std::fprintf(stderr, "lorvan-server did not start: %s\n", qPrintable(server.error()));
        return 1;
    }
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    auto store = std::make_shared<MemorySessionStore>();
    {
        ApiRepository repository(store, std::make_shared<HttpClient>());
        test::runToEnd(repository.login(user, password, url));
    }

    test::AppHarness app(store, 1024);
    auto entries = app.registry().get<EntriesBloc>();
    auto tags = app.registry().get<TagBloc>();
    if (!QTest::qWaitFor(
            [&] {
                const auto *data = std::get_if<EntriesStateData>(&entries->state());
                QQuickItem *page = app.find(QStringLiteral("EntryListPage"));
                QObject *filtered = page ? page->property("filteredEntries").value<QObject *>() : nullptr;
                return data && data->entries.size() == entryCount && filtered
                    && filtered->property("count").toInt() == entryCount
                    && std::holds_alternative<TagStateData>(tags->state());
            },
            120000)) {
        std::fprintf(stderr, "the entry list did not come up\n");
        return 1;
    }
    QQuickItem *page = app.find(QStringLiteral("EntryListPage"));
    QObject *filtered = page->property("filteredEntries").value<QObject *>();
    auto *picks = qobject_cast<GridSelection *>(page->property("picks").value<QObject *>());
    // Typed into the search field, so that the page keeps filtering by it after the reload.
    app.find(QStringLiteral("search"))->setProperty("text", search);
    if (!QTest::qWaitFor([&] { return filtered->property("count").toInt() < entryCount; }, 10000)) {
        std::fprintf(stderr, "the search did not narrow the list\n");
        return 1;
    }
    const int shown = filtered->property("count").toInt();
    QTest::qWait(500);

    // Select-all as Ctrl+A does it, with the redraw of the marks on the cards in view; the
    // median of 7 rounds, each after the picks were dropped again.
    QElapsedTimer clock;
    std::vector<double> rounds;
    for (int round = 0; round < 7; ++round) {
        picks->clear();
        QTest::qWait(100);
        clock.restart();
        picks->selectAll();
        rounds.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(rounds.begin(), rounds.end());
    const double selectAllMs = rounds[rounds.size() / 2];
    QVariant picked;
    QMetaObject::invokeMethod(filtered, "entriesOf", Q_RETURN_ARG(QVariant, picked),
                              Q_ARG(lorvan::GridSelection *, picks));
    const QList<Entry> records = picked.value<QList<Entry>>();
    const Tag tag = std::get<TagStateData>(tags->state()).tags.constFirst();
    QTest::qWait(500);

    auto jobs = app.registry().get<JobBloc>();
    int listsDelivered = 0;
    const Subscription counting = entries->listen([&listsDelivered](const EntriesState &state) {
        listsDelivered += std::holds_alternative<EntriesStateData>(state) ? 1 : 0;
    });
    StallWatch stalls;
    stalls.start();
    clock.restart();
    jobs->add(JobEventAddTags{records, {tag}});
    if (!QTest::qWaitFor([&] { return std::holds_alternative<JobStateReport>(jobs->state()); }, 600000)) {
        std::fprintf(stderr, "the job did not end\n");
        return 1;
    }
    const double toReportMs = clock.nsecsElapsed() / 1e6;
    const double jobStallMs = stalls.stopMs();
    stalls.start();
    const bool reloaded
        = QTest::qWaitFor([&] { return listsDelivered > 0 && filtered->property("count").toInt() == shown; }, 120000);
    if (!reloaded)
        std::fprintf(stderr, "the list was not reloaded\n");
    const double toListMs = clock.nsecsElapsed() / 1e6;
    const double reloadStallMs = stalls.stopMs();
    const auto *report = std::get_if<JobStateReport>(&jobs->state());

    std::printf("entries %d, shown by \"%s\" %d, picked %d\n", entryCount, qPrintable(search), shown, picks->count());
    std::printf("select all: %.2f ms (median of 7)\n", selectAllMs);
    std::printf("add one tag: report after %.0f ms, reloaded list after %.0f ms (%s)\n", toReportMs, toListMs,
                report ? qPrintable(report->report.summary()) : "no report");
    std::printf("longest user-interface stall: %.1f ms during the job, %.1f ms in the reload after it\n", jobStallMs,
                reloadStallMs);
    return 0;
}
