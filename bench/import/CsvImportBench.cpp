// Reads a table of N links (default 100,000) from a file and plans its import against a
// collection of 10,000 entries, R times (default 5), and prints the medians of both steps and
// of the whole, from choosing the file to the plan the preview shows. The table is shaped as services write them:
// quoted titles with commas, quotes and line breaks, notes in two columns, tags separated by "|", folders as paths, a
// column that is not used, and every fiftieth link one the collection holds. Usage: bench_import_csv [links] [rounds]
#include "transfer/BookmarkFileReader.h"
#include "transfer/ImportPlan.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace lorvan;

namespace {

QByteArray urlOf(int i)
{
    return "https://site" + QByteArray::number(i % 97) + ".example/articles/" + QByteArray::number(i) + "?ref=list";
}

QByteArray table(int links)
{
    QByteArray csv = "\xEF\xBB\xBFid,title,note,excerpt,url,folder,tags,created\r\n";
    csv.reserve(links * 200);
    for (int i = 0; i < links; ++i) {
        csv += QByteArray::number(i) + ",\"Article " + QByteArray::number(i) + ", with \"\"quotes\"\" and ünïcödé";
        if (i % 10 == 0)
            csv += "\nand a second line";
        csv += "\",";
        csv += i % 5 == 0 ? "\"A note, about article " + QByteArray::number(i) + "\"," : QByteArray(",");
        csv += "An excerpt of the article that runs for a while," + urlOf(i % 50 == 0 ? i / 50 : i) + ",";
        csv += "Reading/Topic " + QByteArray::number(i % 20) + ",";
        csv += "tag-" + QByteArray::number(i % 500);
        if (i % 3 == 0)
            csv += "|tag-" + QByteArray::number((i / 3) % 500);
        csv += ",2024-03-01T10:00:00.000Z\r\n";
    }
    return csv;
}

QList<Entry> collection(int count)
{
    QList<Entry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i)
        entries.append(Entry{
            QString::number(i), QStringLiteral("Kept %1").arg(i), QString::fromLatin1(urlOf(i)), std::nullopt, {}});
    return entries;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const int links = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    const QByteArray bytes = table(links);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("links.csv"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return 1;
    out.close();
    const QList<Entry> entries = collection(10000);
    QList<Tag> tags;
    for (int i = 0; i < 250; ++i)
        tags.append(Tag{QString::number(i), QStringLiteral("tag-%1").arg(i)});
    std::printf("file: %d links, %.1f MB; collection: %lld entries, %lld tags\n", links, bytes.size() / 1e6,
                static_cast<long long>(entries.size()), static_cast<long long>(tags.size()));

    std::vector<double> reads, plans, totals;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        const BookmarkFile file = readBookmarkFile(path);
        const double readMs = clock.nsecsElapsed() / 1e6;
        const ImportPlan plan = planImport(file.links, entries, tags, ImportOptions{true, false});
        const double totalMs = clock.nsecsElapsed() / 1e6;
        std::printf("round %d: read %.0f ms, plan %.0f ms, file to plan %.0f ms; %lld new, %lld already there, "
                    "%lld tags to create\n",
                    round + 1, readMs, totalMs - readMs, totalMs, static_cast<long long>(plan.count(LinkDecision::New)),
                    static_cast<long long>(plan.count(LinkDecision::Duplicate)),
                    static_cast<long long>(plan.tagsToCreate.size()));
        if (round == 0)
            std::printf("%s\n", qPrintable(file.details));
        reads.push_back(readMs);
        plans.push_back(totalMs - readMs);
        totals.push_back(totalMs);
    }
    std::printf("median of %d: read %.0f ms, plan %.0f ms, file to plan %.0f ms (%d links)\n", rounds, median(reads),
                median(plans), median(totals), links);
    return 0;
}
