// Prints the medians of building the duplicate index (on its worker thread, waited for) and
// of one look-up, for lists of 1,000, 10,000 and 100,000 entries, 1% of whose URLs are held
// twice. Never fails: the figures go into the README.
#include "domain/DuplicateIndex.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lorvan;

namespace {

QList<Entry> entries(int count)
{
    QList<Entry> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int page = i % 100 == 99 ? i - 1 : i; // every hundredth entry repeats the one before
        list.append(Entry{QString::number(i),
                          QStringLiteral("Entry %1").arg(i),
                          QStringLiteral("https://site%1.example.org/articles/%2?ref=list").arg(page % 997).arg(page),
                          std::nullopt,
                          {}});
    }
    return list;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Keeps the look-ups from being optimised away.
volatile int sink = 0;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    std::printf("entries  build (ms)  look-up (us)  duplicate rows\n");
    for (const int count : {1000, 10000, 100000}) {
        const QList<Entry> list = entries(count);
        std::vector<double> builds, lookups;
        qsizetype rows = 0;
        for (int run = 0; run < 7; ++run) {
            QElapsedTimer timer;
            timer.start();
            const DuplicateIndex index(list);
            // The first look-up waits for the worker: together they are the build.
            sink = sink + int(index.otherRowWithUrl(list.first().url, QString()).has_value());
            builds.push_back(double(timer.nsecsElapsed()) / 1e6);
            timer.restart();
            constexpr int probes = 1000;
            for (int i = 0; i < probes; ++i)
                sink = sink
                    + index.otherRowWithUrl(list.at((i * 7919) % count).url, list.at((i * 7919) % count).id)
                          .value_or(0);
            lookups.push_back(double(timer.nsecsElapsed()) / 1e3 / probes);
            rows = index.duplicateRows().size();
        }
        std::printf("%7d  %10.2f  %12.2f  %14lld\n", count, median(builds), median(lookups),
                    static_cast<long long>(rows));
    }
    return 0;
}
