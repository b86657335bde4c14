// The longest user-interface frame while an import runs: the real window, signed in to a
// real lorvan-server, imports a browser export of N links (default 10,000) through the job
// container, its job bar counting up. Prints the time of the job, the longest frame during it
// (start to swap, as the job bar redraws), the longest stall of the user-interface thread, and
// the same two over the one reload of the collection that follows. Run under a virtual display:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/import/bench_import_frames [links] [rounds]
#include "AppHarness.h"
#include "FrameLog.h"
#include "ImportBenchSetup.h"
#include "RunUntil.h"
#include "UiSetup.h"

#include "bloc/entries/EntriesBloc.h"
#include "bloc/jobs/JobBloc.h"
#include "http/HttpClient.h"
#include "repository/ApiRepository.h"
#include "repository/MemorySessionStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;
using namespace lorvan::test;
using lorvan::bench::FrameLog;
using lorvan::bench::runUntil;

namespace {

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, size_t(share * values.size()))];
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    setUpQuickUi();
    const int links = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    ServerProcess server;
    const QString url = bench::startQuietServer(server);
    QTemporaryDir folder;
    const QString path = bench::writeBrowserExport(folder, links);
    if (url.isEmpty() || path.isEmpty())
        return 1;

    std::vector<double> longest, stalls, jobMs, reload, reloadStalls;
    for (int round = 0; round < rounds; ++round) {
        AppHarness app(test::freshAccount(url), 1024);
        if (!QTest::qWaitFor([&] { return app.find(QStringLiteral("mainLayout")) != nullptr; }, 20000))
            return 1;
        app.waitForLists();
        auto jobs = app.registry().get<JobBloc>();
        auto entries = app.registry().get<EntriesBloc>();

        jobs->add(JobEventReadImportFile{path, {}});
        if (!QTest::qWaitFor([&] { return std::holds_alternative<JobStatePreview>(jobs->state()); }, 60000)) {
            std::fprintf(stderr, "no preview\n");
            return 1;
        }
        FrameLog frames(app.window());
        QElapsedTimer clock;
        clock.start();
        frames.start();
        jobs->add(JobEventStartImport{});
        if (!runUntil([&] { return std::holds_alternative<JobStateReport>(jobs->state()); }, 120000)) {
            std::fprintf(stderr, "the job did not end\n");
            return 1;
        }
        const double ms = clock.nsecsElapsed() / 1e6;
        const std::vector<double> during = frames.stop();
        const double stall = frames.longestStall();
        const JobReport report = std::get<JobStateReport>(jobs->state()).report;

        // The one reload of the collection that follows, up to its frame.
        frames.start();
        if (!runUntil(
                [&] {
                    const auto *data = std::get_if<EntriesStateData>(&entries->state());
                    return data && data->entries.size() == links;
                },
                60000)) {
            std::fprintf(stderr, "the collection was not reloaded\n");
            return 1;
        }
        runUntil([] { return false; }, 300);
        const std::vector<double> after = frames.stop();

        longest.push_back(bench::longest(during));
        stalls.push_back(stall);
        jobMs.push_back(ms);
        reload.push_back(bench::longest(after));
        reloadStalls.push_back(frames.longestStall());
        std::printf("round %d: job %.0f ms, %zu frames, longest frame %.1f ms (median %.1f ms), longest stall %.1f ms; "
                    "over the reload of the collection: longest frame %.1f ms, longest stall %.1f ms; %s\n",
                    round + 1, ms, during.size(), longest.back(), percentile(during, 0.5), stall, reload.back(),
                    reloadStalls.back(), qPrintable(report.summary()));
        jobs->add(JobEventDismiss{});
    }
    std::printf("median of %d (%d links): job %.0f ms, longest frame during the job %.1f ms, longest stall %.1f ms; "
                "over the reload: longest frame %.1f ms, longest stall %.1f ms\n",
                rounds, links, percentile(jobMs, 0.5), percentile(longest, 0.5), percentile(stalls, 0.5),
                percentile(reload, 0.5), percentile(reloadStalls, 0.5));
    return 0;
}
