// Sign-in with a large collection: from pressing Enter on the filled login page to the first
// frame on screen that shows the entry grid with its cards, with ENTRIES entries served by a
// real lorvan-server on 127.0.0.1. Each run is a fresh window over a fresh registry, as a new
// run of the program has, so nothing is loaded before the sign-in. Also prints the resident
// memory of this process with the grid shown after the first sign-in, next to the same figure
// on the login page before it.
//
// Run it on a display (xvfb-run) and inside a keyring session (scripts/with-keyring.sh). The
// server hashes passwords at its cheapest cost (--fast-hash), so its Argon2 time is left out.
// Never fails on a time.
//   bench_signin ENTRIES [RUNS]   (RUNS default 9, after 1 warm-up run)
// With LORVAN_BENCH_EXIT_AT=login (or grid, or settled) in the environment the process ends
// at once, without freeing anything, when the typed login page (or the grid of the first
// sign-in, or the same two seconds later) is shown, so that a heap profiler run over it
// (heaptrack) reports what is held at that moment as not freed; LORVAN_BENCH_SMAPS=FILE
// also writes the process's memory map (/proc/self/smaps) to FILE then.

#include "AppHarness.h"
#include "FirstFrameWatch.h"
#include "PlatformBackends.h"
#include "ResidentMemory.h"
#include "ServerProcess.h"
#include "UiSetup.h"
#include "bloc/login/LoginBloc.h"
#include "repository/KeychainSessionStore.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;

namespace {

const QString user = QStringLiteral("bench");
const QString password = QStringLiteral("bench-password");

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs the event loop until `done` holds or the time is up; answers whether it holds.
bool waitUntil(const std::function<bool()> &done, int milliseconds)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    poll.start(5);
    if (!done())
        loop.exec();
    return done();
}

void exitIfAsked(const char *moment, double residentMegabytes)
{
    if (qEnvironmentVariable("LORVAN_BENCH_EXIT_AT") != QLatin1String(moment))
        return;
    std::printf("resident memory at the %s: %.1f MB\n", moment, residentMegabytes);
    std::fflush(stdout);
    // And, where asked, every mapping's share of it, for telling the heap from the libraries.
    if (const QString path = qEnvironmentVariable("LORVAN_BENCH_SMAPS"); !path.isEmpty()) {
        QFile maps(QStringLiteral("/proc/self/smaps"));
        QFile copy(path);
        if (maps.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly))
            copy.write(maps.readAll());
    }
    std::_Exit(0);
}

struct Run {
    double milliseconds = 0;
    double loginPageMegabytes = 0;
    double gridMegabytes = 0;
    double settledMegabytes = 0; // two seconds later, the lists' indexes built on their threads
};

std::optional<Run> signInOnce(const QString &serverUrl, const QString &settingsFolder, bool settle)
{
    KeychainSessionStore::Location location;
    location.settingsFile
        = settingsFolder + QStringLiteral("/") + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".ini";
    location.keychainService = QStringLiteral("Lorvan-bench-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto store = std::make_shared<KeychainSessionStore>(location);
    test::AppHarness app(store, 1024);
    // The page fills its fields once the stored values are read; type after that, or they go.
    if (!waitUntil(
            [&] { return std::holds_alternative<LoginStateInitialData>(app.registry().get<LoginBloc>()->state()); },
            30000)) {
        std::fprintf(stderr, "the stored sign-in values were not read\n");
        return std::nullopt;
    }
    QQuickItem *login = app.find(QStringLiteral("LoginPage"));
    if (!login) {
        std::fprintf(stderr, "the login page is not shown\n");
        return std::nullopt;
    }
    app.typeInto(login->findChild<QQuickItem *>(QStringLiteral("url")), serverUrl);
    app.typeInto(login->findChild<QQuickItem *>(QStringLiteral("username")), user);
    app.typeInto(login->findChild<QQuickItem *>(QStringLiteral("password")), password);
    // The clock starts once the typed form is on screen.
    std::atomic<long long> formShownAt = 0;
    {
        bench::FirstFrameWatch formWatch(app.window(), QString(), [&formShownAt](long long at) { formShownAt = at; });
        app.window()->update();
        (void)waitUntil([&] { return formShownAt != 0; }, 10000);
    }
    Run run;
    run.loginPageMegabytes = bench::residentMegabytes();
    exitIfAsked("login", run.loginPageMegabytes);

    std::atomic<long long> shownAt = 0;
    bench::FirstFrameWatch watch(app.window(), QStringLiteral("EntryListCard"),
                                 [&shownAt](long long at) { shownAt = at; });
    const long long pressedAt = bench::FirstFrameWatch::monotonicNanoseconds();
    app.pressKey(Qt::Key_Return);
    if (!waitUntil([&] { return shownAt != 0; }, 120000)) {
        QQuickItem *state = app.find(QStringLiteral("stateText"));
        std::fprintf(stderr, "the entry grid did not show; signed in: %s; the page says: %s\n",
                     app.find(QStringLiteral("mainLayout")) ? "yes" : "no",
                     state ? qPrintable(state->property("text").toString()) : "(nothing)");
        return std::nullopt;
    }
    run.milliseconds = double(shownAt - pressedAt) / 1e6;
    run.gridMegabytes = bench::residentMegabytes();
    exitIfAsked("grid", run.gridMegabytes);
    (void)waitUntil([&] { return store->pendingSaves() == 0; }, 10000);
    if (settle) {
        (void)waitUntil([] { return false; }, 2000);
        run.settledMegabytes = bench::residentMegabytes();
        exitIfAsked("settled", run.settledMegabytes);
    }
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    lorvan::installPlatformBackends();
    QGuiApplication application(argc, argv);
    lorvan::setUpQuickUi();
    const int entries = argc > 1 ? std::atoi(argv[1]) : 0;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    constexpr int warmUpRuns = 1;
    if (entries <= 0) {
        std::fprintf(stderr, "usage: bench_signin ENTRIES [RUNS]\n");
        return 2;
    }

    QElapsedTimer filling;
    filling.start();
    ServerProcess server(
        {"--demo-user", user, "--demo-password", password, "--demo-entries", QString::number(entries)});
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.error()));
        return 1;
    }
    std::printf("lorvan-server filled with %d entries and 200 tags in %.1f s\n", entries, filling.elapsed() / 1000.0);
    const QString serverUrl = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    QTemporaryDir settings;

    std::vector<double> milliseconds;
    std::optional<Run> first;
    for (int index = 0; index < warmUpRuns + runs; ++index) {
        const std::optional<Run> run = signInOnce(serverUrl, settings.path(), !first);
        if (!run)
            return 1;
        if (!first)
            first = run;
        if (index >= warmUpRuns)
            milliseconds.push_back(run->milliseconds);
    }

    std::printf("sign-in to the first frame of the entry grid, %d entries (platform %s), median of %d runs: %.1f ms\n",
                entries, qPrintable(QGuiApplication::platformName()), runs, medianOf(milliseconds));
    std::printf("resident memory of the process: %.1f MB on the login page, %.1f MB with the grid of %d entries "
                "shown (first sign-in), %.1f MB two seconds later\n",
                first->loginPageMegabytes, first->gridMegabytes, entries, first->settledMegabytes);
    return 0;
}
