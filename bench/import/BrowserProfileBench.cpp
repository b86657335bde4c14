// Imports the bookmarks of a Firefox profile of N bookmarks (default 100,000) with 500 tags,
// from choosing the profile to the preview: reading its places.sqlite (from a private copy)
// and planning the import against an empty collection, R times (default 5); also the count
// the list of profiles shows. Prints each round and the medians.
// Usage: bench_import_browser [bookmarks] [rounds]
#include "PlacesWriter.h"
#include "browsers/BrowserProfile.h"
#include "transfer/ImportPlan.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace lorvan;

namespace {

constexpr int tagCount = 500;

// Folders two levels deep in the menu, the toolbar and Other Bookmarks, a hundred bookmarks
// each; most bookmarks have one to three tags.
void writeProfile(const QString &path, int bookmarks)
{
    test::PlacesWriter places(path);
    places.database().execute("BEGIN");
    const qint64 roots[] = {places.menu(), places.toolbar(), places.unfiled()};
    qint64 folder = 0;
    for (int i = 0; i < bookmarks; ++i) {
        if (i % 100 == 0) {
            const qint64 root = roots[(i / 100) % 3];
            folder = i % 1000 == 0 ? places.addFolder(root, QStringLiteral("Topic %1").arg(i / 1000))
                                   : places.addFolder(folder, QStringLiteral("Part %1 · ünïcödé").arg(i / 100));
        }
        const QString url = QStringLiteral("https://site%1.example/articles/%2?ref=list").arg(i % 97).arg(i);
        places.addBookmark(folder, url, QStringLiteral("Article %1, with a title of some length").arg(i));
        for (int tag = 0; tag < i % 4; ++tag)
            places.addTag(url, QStringLiteral("tag-%1").arg((i * 7 + tag * 131) % tagCount));
        if (i % 500 == 499)
            places.addSeparator(folder);
    }
    places.database().execute("COMMIT");
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const int bookmarks = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("places.sqlite"));
    writeProfile(path, bookmarks);
    std::printf("profile: %d bookmarks, %d tags, places.sqlite %.1f MB\n", bookmarks, tagCount,
                QFileInfo(path).size() / 1e6);
    const BrowserProfile profile{BrowserFamily::Firefox, QStringLiteral("Firefox"), QStringLiteral("bench"),
                                 folder.path()};

    std::vector<double> counts, reads, plans, totals;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        const qsizetype counted = countBrowserBookmarks(profile);
        const double countMs = clock.nsecsElapsed() / 1e6;
        clock.restart();
        const BookmarkFile file = readBrowserBookmarks(profile);
        const double readMs = clock.nsecsElapsed() / 1e6;
        const ImportPlan plan = planImport(file.links, {}, {}, ImportOptions{});
        const double totalMs = clock.nsecsElapsed() / 1e6;
        std::printf("round %d: count %.0f ms (%lld); read %.0f ms, plan %.0f ms, choice to preview %.0f ms; "
                    "%lld new, %lld refused, %lld tags to create\n",
                    round + 1, countMs, static_cast<long long>(counted), readMs, totalMs - readMs, totalMs,
                    static_cast<long long>(plan.count(LinkDecision::New)),
                    static_cast<long long>(plan.count(LinkDecision::Refused)),
                    static_cast<long long>(plan.tagsToCreate.size()));
        counts.push_back(countMs);
        reads.push_back(readMs);
        plans.push_back(totalMs - readMs);
        totals.push_back(totalMs);
    }
    std::printf("median of %d: count %.0f ms; read %.0f ms, plan %.0f ms, choice to preview %.0f ms (%d bookmarks)\n",
                rounds, median(counts), median(reads), median(plans), median(totals), bookmarks);
    return 0;
}
