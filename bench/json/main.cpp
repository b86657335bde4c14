// Decoding a getEntries body into QList<Entry>: our decoder and records against QJsonDocument
// (the yardstick) and simdjson's DOM (the fastest candidate library). Prints medians per size.
#include "EntriesBody.h"
#include "QtJsonBaseline.h"
#include "SimdjsonCandidate.h"

#include "domain/Entry.h"
#include "json/Document.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Odd, so the median is a run that was measured: index 3 of the seven sorted times.
constexpr int kRuns = 7;

using Conversion = std::function<QList<lorvan::Entry>(const QByteArray &)>;

// Times only the conversion itself: the count is checked and the list destroyed after the clock
// has been read. A wrong count ends the program, since a time for incomplete work would mean
// nothing.
double medianMilliseconds(const QByteArray &body, const Conversion &convert, qsizetype expectedCount)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const QList<lorvan::Entry> entries = convert(body);
        const auto stop = std::chrono::steady_clock::now();
        if (entries.size() != expectedCount) {
            std::fprintf(stderr, "wrong number of entries: %lld\n", static_cast<long long>(entries.size()));
            std::exit(1);
        }
        times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The document is a named local so that it outlives the conversion that reads from its root.
// Decoding and conversion are both inside the measured time.
QList<lorvan::Entry> entriesViaOurDecoder(const QByteArray &body)
{
    const lorvan::json::Document document = lorvan::json::Document::decode(body);
    return lorvan::Entry::listFromJson(document.root());
}

// Order matters, for entries as for tags. The sizes are compared before the elements, so the same
// index is valid in both lists.
bool sameEntries(const QList<lorvan::Entry> &a, const QList<lorvan::Entry> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].name != b[i].name || a[i].url != b[i].url || a[i].notes != b[i].notes
            || a[i].tags.size() != b[i].tags.size())
            return false;
        for (qsizetype t = 0; t < a[i].tags.size(); ++t) {
            if (a[i].tags[t].id != b[i].tags[t].id || a[i].tags[t].name != b[i].tags[t].name)
                return false;
        }
    }
    return true;
}

} // namespace

int main()
{
    std::printf("median of %d runs, decode + conversion into QList<Entry>\n", kRuns);
    std::printf("%8s %10s %10s %12s %12s %8s %12s\n", "entries", "bytes", "B/entry", "ours ms", "QJson ms", "ratio",
                "simdjson ms");
    for (int count : {1000, 10000, 100000}) {
        // The seed is left at its default, and the three conversions are given the same bytes.
        const QByteArray body = generateEntriesBody(count);
        const QList<lorvan::Entry> ours = entriesViaOurDecoder(body);
        // Checked before timing, so no figures are printed for a size on which the results differ.
        // Two comparisons against ours are enough to cover all three.
        if (!sameEntries(ours, entriesViaQJsonDocument(body)) || !sameEntries(ours, entriesViaSimdjsonDom(body))) {
            std::fprintf(stderr, "the conversions disagree\n");
            return 1;
        }
        const double oursMs = medianMilliseconds(body, entriesViaOurDecoder, count);
        const double qtMs = medianMilliseconds(body, entriesViaQJsonDocument, count);
        const double simdjsonMs = medianMilliseconds(body, entriesViaSimdjsonDom, count);
        // The ratio is our time over Qt's, so below 1 means ours is faster: 20 ms against 50 ms
        // prints 0.40x. Bytes per entry is a whole-number division, rounded down, and includes the
        // commas and brackets.
        std::printf("%8d %10lld %10lld %12.2f %12.2f %7.2fx %12.2f\n", count, static_cast<long long>(body.size()),
                    static_cast<long long>(body.size() / count), oursMs, qtMs, oursMs / qtMs, simdjsonMs);
    }
    return 0;
}
