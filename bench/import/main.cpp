// Imports a browser export of N links (default 10,000) into a fresh account on a real
// lorvan-server, R times (default 3), and prints the time to the preview (reading, parsing,
// loading the collection, planning) and the time of the job (tags, then every entry, four
// requests in flight). Usage: bench_import [links] [rounds]
#include "ImportBenchSetup.h"

#include "bloc/authentication/AuthenticationBloc.h"
#include "bloc/entries/EntriesBloc.h"
#include "bloc/jobs/JobBloc.h"
#include "bloc/tags/TagBloc.h"
#include "http/HttpClient.h"
#include "repository/ApiRepository.h"
#include "repository/MemorySessionStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lorvan;

namespace {

// Runs the event loop until the job container's state passes the check.
template<class Check> void waitFor(JobBloc &jobs, Check check)
{
    // When the state already passes, no later change may come to end the loop below, so it must
    // not be entered.
    if (check(jobs.state()))
        return;
    QEventLoop loop;
    // The callback refers to the loop and the check; declared after the loop, the subscription is
    // destroyed before it. There is no timeout, so the loop turns until a state passes.
    const Subscription subscription = jobs.listen([&](const JobState &state) {
        if (check(state))
            loop.quit();
    });
    loop.exec();
}

// Takes a copy because it sorts. An even count gives the upper middle value: of four, index 2, the
// third smallest. The list must not be empty, which holds here as there is at least one round.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1; the default applies only when the
    // argument is absent.
    const int links = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    ServerProcess server;
    const QString url = bench::startQuietServer(server);
    QTemporaryDir folder;
    const QString path = bench::writeBrowserExport(folder, links);
    if (url.isEmpty() || path.isEmpty())
        return 1;

    std::vector<double> previews, jobsMs, totals;
    for (int round = 0; round < rounds; ++round) {
        // The server is shared by the rounds. With one account, the collection loaded for the
        // preview would grow from round to round.
        auto store = test::freshAccount(url);
        auto repository = std::make_shared<ApiRepository>(store, std::make_shared<HttpClient>());
        auto authentication = std::make_shared<AuthenticationBloc>(repository);
        auto entries = std::make_shared<EntriesBloc>(repository);
        auto tags = std::make_shared<TagBloc>(repository, authentication, entries);
        JobBloc jobs(repository, authentication, entries, tags);

        QElapsedTimer clock;
        clock.start();
        jobs.add(JobEventReadImportFile{path, {}});
        // A refused file has to end the wait too, or the loop would never quit.
        waitFor(jobs, [](const JobState &state) {
            return std::holds_alternative<JobStatePreview>(state) || std::holds_alternative<JobStateFailed>(state);
        });
        const double previewMs = clock.nsecsElapsed() / 1e6;
        if (const auto *failed = std::get_if<JobStateFailed>(&jobs.state())) {
            std::fprintf(stderr, "the file was refused: %s\n", qPrintable(failed->error));
            return 1;
        }
        jobs.add(JobEventStartImport{});
        waitFor(jobs, [](const JobState &state) { return std::holds_alternative<JobStateReport>(state); });
        // The clock still runs from before the preview: with a preview at 400 ms and a report at
        // 2400 ms, the job took 2000 ms.
        const double totalMs = clock.nsecsElapsed() / 1e6;
        // This refers into the container's own state, so it is used before the container is
        // closed.
        const JobReport &report = std::get<JobStateReport>(jobs.state()).report;
        std::printf("round %d: preview %.0f ms, job %.0f ms, total %.0f ms; %s\n", round + 1, previewMs,
                    totalMs - previewMs, totalMs, qPrintable(report.summary()));
        previews.push_back(previewMs);
        jobsMs.push_back(totalMs - previewMs);
        totals.push_back(totalMs);
        // Closed in the reverse order of construction, each before the ones it was built with.
        for (BlocBase *bloc : std::initializer_list<BlocBase *>{static_cast<BlocBase *>(&jobs), tags.get(),
                                                                entries.get(), authentication.get()})
            bloc->close();
    }
    // Each median is taken separately, so preview and job need not add up to the total.
    std::printf("median of %d: preview %.0f ms, job %.0f ms, total %.0f ms (%d links)\n", rounds, median(previews),
                median(jobsMs), median(totals), links);
    return 0;
}
