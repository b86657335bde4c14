// The longest user-interface frame while an import runs: the real window, signed in to a
// real lorvan-server, imports a browser export of N links (default 10,000) through the job
// container, its job bar counting up. Prints the time of the job, the longest frame during it
// (start to swap, as the job bar redraws), the longest stall of the user-interface thread, and
// the same two over the one reload of the collection that follows. Run under a virtual display:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/import/bench_import_frames [links] [rounds]
#include "AppHarness.h"
#include "BrowserExport.h"
#include "ServerProcess.h"
#include "TaskRunner.h"
#include "UiSetup.h"

#include "bloc/entries/EntriesBloc.h"
#include "bloc/jobs/JobBloc.h"
#include "http/HttpClient.h"
#include "repository/ApiRepository.h"
#include "repository/MemorySessionStore.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;
using namespace lorvan::test;

namespace {

// How long each frame took, from its start to its swap (the render loop calls both on its
// thread), and the longest the user-interface thread went without running its event loop,
// from a 10 ms heartbeat: a stall there holds back every frame and every click.
class FrameLog {
public:
    explicit FrameLog(QQuickWindow *window)
    {
        m_clock.start();
        QObject::connect(
            window, &QQuickWindow::beforeFrameBegin, window, [this] { m_frameStart.store(m_clock.nsecsElapsed()); },
            Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                const qint64 began = m_frameStart.exchange(-1);
                const std::lock_guard lock(m_mutex);
                if (m_recording && began >= 0)
                    m_frames.push_back((m_clock.nsecsElapsed() - began) / 1e6);
            },
            Qt::DirectConnection);
        m_heartbeat.setInterval(10);
        m_heartbeat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_heartbeat, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_lastBeat >= 0)
                m_longestStall = std::max(m_longestStall, (now - m_lastBeat) / 1e6 - 10);
            m_lastBeat = now;
        });
    }

    void start()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_frames.clear();
            m_recording = true;
        }
        m_lastBeat = -1;
        m_longestStall = 0;
        m_heartbeat.start();
    }

    // The frames since start(), in milliseconds each.
    std::vector<double> stop()
    {
        m_heartbeat.stop();
        const std::lock_guard lock(m_mutex);
        m_recording = false;
        return m_frames;
    }

    double longestStall() const { return m_longestStall; }

private:
    QElapsedTimer m_clock;
    std::atomic<qint64> m_frameStart{-1};
    std::mutex m_mutex;
    bool m_recording = false;
    std::vector<double> m_frames;
    QTimer m_heartbeat;
    qint64 m_lastBeat = -1;
    double m_longestStall = 0;
};

std::shared_ptr<MemorySessionStore> freshAccount(const QString &url, int round)
{
    auto store = std::make_shared<MemorySessionStore>();
    ApiRepository repository(store, std::make_shared<HttpClient>());
    const QString user = QStringLiteral("frames-%1-%2").arg(QCoreApplication::applicationPid()).arg(round);
    runToEnd(repository.register_(user, QStringLiteral("bench password"), url));
    runToEnd(repository.login(user, QStringLiteral("bench password"), url));
    return store;
}

// Runs the event loop until `done` holds (checked every 20 ms) or the time is up. Unlike
// QTest::qWaitFor, it never sleeps between turns, which would hold back the job's requests.
template<class Check> bool runUntil(Check done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    poll.start(20);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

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
    server.process().setStandardErrorFile(QProcess::nullDevice());
    if (!server.start()) {
        std::fprintf(stderr, "lorvan-server did not start: %s\n", qPrintable(server.error()));
        return 1;
    }
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bookmarks.html"));
    {
        QFile file(path);
        const QByteArray html = bench::browserExport(links);
        if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size())
            return 1;
    }

    std::vector<double> longest, stalls, jobMs, reload, reloadStalls;
    for (int round = 0; round < rounds; ++round) {
        AppHarness app(freshAccount(url, round), 1024);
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

        longest.push_back(during.empty() ? 0 : *std::max_element(during.begin(), during.end()));
        stalls.push_back(stall);
        jobMs.push_back(ms);
        reload.push_back(after.empty() ? 0 : *std::max_element(after.begin(), after.end()));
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
