// Checks 10,000 links spread evenly over 500 sites on this machine (127.3.x.y), each link's
// site answering its HEAD after 20 to 500 ms and 2% of them never answering, with the
// program's own limits: 2 requests in flight per site, 16 in all, 10 s per request and one
// further try after a failure. Prints the job's time beside the least time those limits
// allow, the most connections the sites saw at once, and the memory before and after.
// Never fails: the figures go into the README.
//
//     bench_link_check [--links N] [--sites N] [--timeout-ms N] [--seed N]
#include "linkhealth/LinkChecker.h"

#include "LocalWeb.h"
#include "ResidentMemory.h"
#include "TaskRunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace lorvan;
using namespace lorvan::test;

namespace {

double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

int argument(const QStringList &arguments, const QString &name, int fallback)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const int links = argument(arguments, QStringLiteral("--links"), 10000);
    const int sites = argument(arguments, QStringLiteral("--sites"), 500);
    const int timeoutMs = argument(arguments, QStringLiteral("--timeout-ms"), 10000);
    QRandomGenerator random(quint32(argument(arguments, QStringLiteral("--seed"), 25)));

    const double memoryAtStart = bench::residentMegabytes();
    LocalWeb web(sites);

    // Exactly 2% never answer, picked at random; the others after a delay drawn evenly.
    std::vector<int> delays(static_cast<size_t>(links));
    for (int &delay : delays)
        delay = 20 + int(random.bounded(481));
    std::vector<int> order(static_cast<size_t>(links));
    for (int i = 0; i < links; ++i)
        order[size_t(i)] = i;
    std::shuffle(order.begin(), order.end(), random);
    const int silent = links / 50;
    for (int i = 0; i < silent; ++i)
        delays[size_t(order[size_t(i)])] = -1;

    // The work each link puts on its site: its delay, or two whole timeouts (the further
    // try) for one that never answers.
    LinkCheckOptions options;
    options.requestTimeout = std::chrono::milliseconds(timeoutMs);
    QStringList urls;
    std::vector<double> siteWork(static_cast<size_t>(sites), 0.0);
    double totalWork = 0;
    double longestLink = 0;
    for (int i = 0; i < links; ++i) {
        const int site = i % sites;
        const int delay = delays[size_t(i)];
        urls.append(delay < 0 ? web.url(site, QStringLiteral("/silent/%1").arg(i))
                              : web.url(site, QStringLiteral("/after/%1/%2").arg(delay).arg(i)));
        const double work = delay < 0 ? 2.0 * timeoutMs / 1000.0 : delay / 1000.0;
        siteWork[size_t(site)] += work;
        totalWork += work;
        longestLink = std::max(longestLink, work);
    }
    const double perSiteBound = *std::max_element(siteWork.begin(), siteWork.end()) / options.perHost;
    const double inAllBound = totalWork / options.inAll;
    const double lowerBound = std::max({perSiteBound, inAllBound, longestLink});

    double highestMemory = bench::residentMegabytes();
    QTimer sampler;
    QElapsedTimer clock;
    int done = 0;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        highestMemory = std::max(highestMemory, bench::residentMegabytes());
        std::fprintf(stderr, "  %6.1f s: %d of %d checked, %d open\n", double(clock.elapsed()) / 1000.0, done, links,
                     web.openConnections());
    });
    // The longest the event loop went without turning: the checks share the thread with
    // the window, so this is what they may cost it at most.
    // On a busy machine the thread also waits for a core: the thread's own CPU time in a
    // turn tells its work from that wait.
    QTimer heartbeat;
    QElapsedTimer sinceBeat;
    qint64 longestStall = 0;
    double workInLongestStall = 0;
    double mostWorkInATurn = 0;
    double cpuAtBeat = threadCpuMilliseconds();
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 stall = sinceBeat.restart() - heartbeat.interval();
        const double cpu = threadCpuMilliseconds();
        const double work = cpu - cpuAtBeat;
        cpuAtBeat = cpu;
        mostWorkInATurn = std::max(mostWorkInATurn, work);
        if (stall > longestStall) {
            longestStall = stall;
            workInLongestStall = work;
        }
    });
    LinkChecker checker(options);
    checker.setProgress([&done](int finished, int) { done = finished; });
    const double memoryBefore = bench::residentMegabytes();
    clock.start();
    sampler.start(10000);
    heartbeat.start(5);
    sinceBeat.start();
    QCoro::Task<QList<LinkCheck>> running = checker.run(urls);
    const double startMs = double(clock.nsecsElapsed()) / 1e6;
    const QList<LinkCheck> results = runToEnd(std::move(running), std::chrono::hours(2));
    const double seconds = double(clock.elapsed()) / 1000.0;
    heartbeat.stop();
    sampler.stop();
    const double memoryAfter = bench::residentMegabytes();
    highestMemory = std::max(highestMemory, memoryAfter);

    int ok = 0, failing = 0, other = 0;
    for (const LinkCheck &check : results) {
        if (check.health == LinkHealth::Ok)
            ++ok;
        else if (check.health == LinkHealth::Failing)
            ++failing;
        else
            ++other;
    }
    std::printf("links %d over %d sites, %d never answering, %d ms per request at most\n", links, sites, silent,
                timeoutMs);
    std::printf("checked %d: %d OK, %d failing, %d other\n", int(results.size()), ok, failing, other);
    std::printf("job time            %8.1f s\n", seconds);
    std::printf("least time allowed  %8.1f s  (the largest of: total work / %d = %.1f s; busiest site's work / %d "
                "= %.1f s; longest link %.1f s)\n",
                lowerBound, options.inAll, inAllBound, options.perHost, perSiteBound, longestLink);
    std::printf("job time / least    %8.3f\n", seconds / lowerBound);
    std::printf("most open at once   %8d in all, %d on one site\n", web.mostOpenAtOnce(), web.mostOpenOnOneSite());
    std::printf("requests            %8d\n", web.requestCount());
    std::printf("event loop          %8.1f ms to queue the links; longest stall %lld ms (%.1f ms of it the "
                "thread's own work); most work between two turns %.1f ms\n",
                startMs, static_cast<long long>(longestStall), workInLongestStall, mostWorkInATurn);
    std::printf("memory (MB)         at start %.1f, sites up %.1f, after the job %.1f, highest %.1f\n", memoryAtStart,
                memoryBefore, memoryAfter, highestMemory);
    return 0;
}
