// Prints the medians of what the link check and its view ask of the store of results, for a
// store of 100,000 results: recording them at once and in the job's batches of 100, opening
// the file (with its integrity check), reading all, looking every URL up, the links checked in
// the last week, forgetting 1,000 and forgetting all. Never fails: the figures go into the
// README.
#include "storage/LinkHealthStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace lorvan;

namespace {

constexpr int resultCount = 100000;
constexpr int runs = 5;

QList<StoredLinkHealth> results(const QDateTime &now)
{
    QList<StoredLinkHealth> list;
    list.reserve(resultCount);
    for (int i = 0; i < resultCount; ++i) {
        const QString url = QStringLiteral("https://site%1.example.org/articles/%2?ref=list").arg(i % 997).arg(i);
        const bool moved = i % 10 == 0;
        list.append(StoredLinkHealth{url, moved ? StoredLinkClass::Moved : StoredLinkClass::Ok, moved ? 301 : 200,
                                     moved ? url + QStringLiteral("&moved=yes") : QString(),
                                     moved ? QStringLiteral("Moved for good to a new address") : QString(),
                                     now.addSecs(-qint64(i) * 30)});
    }
    return list;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median in milliseconds of `runs` runs of `work`, each after `prepare` (not timed).
double timed(const std::function<void()> &prepare, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("results.sqlite"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QList<StoredLinkHealth> all = results(now);
    QList<QString> urls;
    for (const StoredLinkHealth &result : all)
        urls.append(result.url);
    const auto fresh = [&] {
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
    };
    const auto full = [&] {
        fresh();
        LinkHealthStore(path).record(all);
    };

    std::printf("%d results, median of %d runs\n", resultCount, runs);
    std::printf("record all in one call      %8.1f ms\n", timed(fresh, [&] { LinkHealthStore(path).record(all); }));
    std::printf("record in calls of 100      %8.1f ms\n", timed(fresh, [&] {
                    LinkHealthStore store(path);
                    for (qsizetype at = 0; at < all.size(); at += 100)
                        store.record(all.mid(at, 100));
                }));
    full();
    std::printf("file size                   %8.1f MB\n", double(QFileInfo(path).size()) / 1e6);
    std::printf("open (integrity check)      %8.1f ms\n", timed([] {}, [&] { LinkHealthStore store(path); }));
    {
        LinkHealthStore store(path);
        std::printf("all()                       %8.1f ms\n", timed([] {}, [&] { (void)store.all(); }));
        std::printf("resultsFor(every URL)       %8.1f ms\n", timed([] {}, [&] { (void)store.resultsFor(urls); }));
        std::printf("checkedSince(a week ago)    %8.1f ms\n",
                    timed([] {}, [&] { (void)store.checkedSince(now.addDays(-7)); }));
        const QList<QString> thousand = urls.mid(0, 1000);
        std::printf("forget 1,000                %8.1f ms\n",
                    timed([&] { store.record(all.mid(0, 1000)); }, [&] { store.forget(thousand); }));
    }
    std::printf("forgetAll()                 %8.1f ms\n", timed(full, [&] { LinkHealthStore(path).forgetAll(); }));
    return 0;
}
