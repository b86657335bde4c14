// Start-up of Lorvan against the floor of the toolkit: from the moment a process is started to
// the first frame on screen, for the real `lorvan` executable (the frame that shows the login
// page) and for a bare Qt Quick window with one text. Both are run in turns, in one run of this
// program, so that both meet the same machine load; prints the medians, their ratio and the median of the ratios within
// each round.
//
// Run it on a display (xvfb-run) and inside a keyring session (scripts/with-keyring.sh), where
// the program finds its credential store as on a desktop. Never fails on a time.
//   bench_startup [ROUNDS]   (default 40, after 2 warm-up rounds)

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

namespace {

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Subject {
    const char *name;
    QString program;
    QString readyObject;
    std::vector<double> milliseconds;
};

// Milliseconds from starting the process to its first frame, or nothing when it failed.
std::optional<double> measureOnce(const Subject &subject, const QString &configFolder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_PRELOAD", QStringLiteral(LORVAN_FIRST_FRAME_HOOK));
    environment.insert("LORVAN_BENCH_READY_OBJECT", subject.readyObject);
    environment.insert("XDG_CONFIG_HOME", configFolder);
    if (!environment.contains("QT_QPA_PLATFORM"))
        environment.insert("QT_QPA_PLATFORM", "xcb");
    process.setProcessEnvironment(environment);

    const long long started = monotonicNanoseconds();
    process.start(subject.program, {});
    std::optional<double> result;
    while (process.waitForReadyRead(30000)) {
        bool done = false;
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith("first-frame ")) {
                result = double(line.mid(12).toLongLong() - started) / 1e6;
                done = true;
            }
        }
        if (done)
            break;
    }
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    if (!result)
        std::fprintf(stderr, "%s showed no first frame: %s\n", subject.name,
                     process.readAllStandardError().constData());
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    constexpr int warmUpRounds = 2;
    // A fresh preferences folder: the program starts as on a first run, on its login page.
    QTemporaryDir config;

    Subject floor{"floor (bare Qt Quick window, one text)", QStringLiteral(LORVAN_FLOOR_PROGRAM), QString(), {}};
    Subject lorvan{"lorvan (login page)", QStringLiteral(LORVAN_PROGRAM), QStringLiteral("LoginPage"), {}};
    for (int round = 0; round < warmUpRounds + rounds; ++round) {
        for (Subject *subject : {&floor, &lorvan}) {
            const std::optional<double> milliseconds = measureOnce(*subject, config.path());
            if (!milliseconds)
                return 1;
            if (round >= warmUpRounds)
                subject->milliseconds.push_back(*milliseconds);
        }
    }

    std::printf("process start to first frame, median of %d runs each:\n", rounds);
    for (const Subject *subject : {&floor, &lorvan})
        std::printf("  %-42s %8.1f ms\n", subject->name, medianOf(subject->milliseconds));
    // Each round starts both programs one after the other, so the ratio within a round is
    // spared most of the machine's slower drifts in load.
    std::vector<double> ratios;
    for (size_t round = 0; round < lorvan.milliseconds.size(); ++round)
        ratios.push_back(lorvan.milliseconds[round] / floor.milliseconds[round]);
    std::printf("  %-42s %8.2f x\n", "ratio of the medians",
                medianOf(lorvan.milliseconds) / medianOf(floor.milliseconds));
    std::printf("  %-42s %8.2f x (target: at most 1.30 x)\n", "median of the ratios in each round", medianOf(ratios));
    return 0;
}
