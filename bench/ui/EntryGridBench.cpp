// The entry list page under load, inside the real program window against a local server:
//   filter to frame   from the end of the search delay's quiet period to the next frame shown;
//   data to frame     from the delivery of a new entries list to the next frame shown;
//   resident memory   of the whole process with the list shown.
// Usage: bench_entry_grid ENTRIES [REPEATS]. Prints medians in milliseconds and the RSS in MB.

#include "EntryScreenFixture.h"
#include "ResidentMemory.h"

#include "EntryCollection.h"
#include "SearchDelay.h"
#include "bloc/entries/EntriesBloc.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QGuiApplication>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <cstdio>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace lorvan;
using namespace lorvan::test;

namespace {

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QByteArray makeEntries(int count, int tagCount)
{
    static const char *const words[] = {"podcasts", "gardening", "networking", "music",  "recipes", "history",
                                        "math",     "travel",    "poetry",     "design", "physics", "chess"};
    QList<ServerEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        ServerEntry entry;
        entry.id = QStringLiteral("entry-%1").arg(i);
        entry.name = QStringLiteral("Notes on %1 number %2").arg(QLatin1String(words[i % 12])).arg(i);
        entry.url = QStringLiteral("https://example.org/%1").arg(i);
        if (i % 3)
            entry.notes
                = QStringLiteral("Read about %1 on the train, item %2").arg(QLatin1String(words[(i * 7) % 12])).arg(i);
        for (int t = 0; t < i % 4; ++t) {
            const int tag = (i * 13 + t * 31) % tagCount;
            entry.tags.append({QStringLiteral("tag-%1").arg(tag), QStringLiteral("label %1").arg(tag)});
        }
        entries.append(entry);
    }
    return entriesJson(entries);
}

QByteArray makeTags(int count)
{
    QList<QPair<QString, QString>> tags;
    for (int t = 0; t < count; ++t)
        tags.append({QStringLiteral("tag-%1").arg(t), QStringLiteral("label %1").arg(t)});
    return tagsJson(tags);
}

// Time of the next frame shown after mark(); frames come from the render thread.
class FrameClock {
public:
    explicit FrameClock(QQuickWindow *window)
    {
        m_clock.start();
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                if (m_waiting.exchange(false))
                    m_frameAt.store(m_clock.nsecsElapsed());
            },
            Qt::DirectConnection);
    }
    void mark()
    {
        m_frameAt.store(-1);
        m_markAt = m_clock.nsecsElapsed();
        m_waiting.store(true);
    }
    // Milliseconds from mark() to the next frame, or -1 when none came.
    double waitForFrame()
    {
        if (!QTest::qWaitFor([this] { return m_frameAt.load() >= 0; }, 10000))
            return -1;
        return (m_frameAt.load() - m_markAt) / 1e6;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_markAt = 0;
    std::atomic<bool> m_waiting{false};
    std::atomic<qint64> m_frameAt{-1};
};

// Calls `onEnd` when the quiet period of `delay` runs out, before anything hears `settled`:
// watches every object's timer events for the delay's single-shot timer.
class QuietPeriodEnd : public QObject {
public:
    QuietPeriodEnd(SearchDelay *delay, std::function<void()> onEnd)
        : m_delay(delay)
        , m_onEnd(std::move(onEnd))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer) {
            auto *timer = qobject_cast<QTimer *>(watched);
            if (timer && timer->isSingleShot() && timer->interval() == m_delay->quietPeriod()
                && static_cast<QTimerEvent *>(event)->timerId() == timer->timerId())
                m_onEnd();
        }
        return false;
    }

private:
    SearchDelay *m_delay;
    std::function<void()> m_onEnd;
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int entryCount = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int repeats = args.size() > 2 ? args.at(2).toInt() : 15;

    // Making the test data leaves freed memory behind in this process that the program never
    // had: give it back before the program starts, so the figures are the program's own.
    const QByteArray entriesBody = makeEntries(entryCount, 200);
    const QByteArray tagsBody = makeTags(200);
#ifdef __GLIBC__
    malloc_trim(0);
#endif

    EntryScreenFixture screen;
    if (!screen.start(entriesBody, tagsBody, {1024, 720})) {
        std::fprintf(stderr, "the entry list did not come up\n");
        return 1;
    }
    // With the first list shown: what the user's process holds for a list this long.
    QTest::qWait(500);
    const double firstListMegabytes = bench::residentMegabytes();
    FrameClock frames(screen.window());
    auto *entries = screen.engine()->singletonInstance<EntryCollection *>(qmlTypeId("Lorvan", 1, 0, "EntryCollection"));
    auto *delay = screen.listPage()->findChild<SearchDelay *>();
    if (!entries || !delay) {
        std::fprintf(stderr, "the page's parts were not found\n");
        return 1;
    }

    // A frame with nothing new to lay out: what drawing the window alone costs here.
    std::vector<double> idleTimes;
    for (int i = 0; i < repeats; ++i) {
        frames.mark();
        screen.window()->update();
        const double ms = frames.waitForFrame();
        if (ms >= 0)
            idleTimes.push_back(ms);
    }

    // Filter to frame: type a text, then time from the end of the quiet period to the frame.
    // The page's own handler of `settled` runs before any connection made here, so the clock
    // starts when the delay's timer event arrives, before the filter runs.
    std::vector<double> filterTimes;
    QuietPeriodEnd quietPeriodEnd(delay, [&] { frames.mark(); });
    const QStringList searches = {"music", "notes on", "train, item 1", "zzz", "", "o"};
    screen.click(screen.find(QStringLiteral("search"), screen.listPage()));
    for (int i = 0; i < repeats; ++i) {
        QSignalSpy settled(delay, &SearchDelay::settled);
        screen.pressKey(Qt::Key_A, Qt::ControlModifier);
        screen.pressKey(Qt::Key_Delete);
        screen.typeText(searches.at(i % searches.size()));
        if (settled.isEmpty() && !settled.wait(5000))
            continue;
        const double ms = frames.waitForFrame();
        if (ms >= 0)
            filterTimes.push_back(ms);
    }

    // Data to frame: ask for the list again, time from its delivery to the frame.
    std::vector<double> dataTimes;
    // The state changes just before the page hears of the delivery and takes the new list.
    QObject::connect(entries, &EntryCollection::stateChanged, entries, [&] {
        if (entries->status() == ListStatus::Ready)
            frames.mark();
    });
    screen.pressKey(Qt::Key_A, Qt::ControlModifier);
    screen.pressKey(Qt::Key_Delete);
    for (int i = 0; i < repeats; ++i) {
        QSignalSpy delivered(entries, &EntryCollection::delivered);
        screen.registry().get<EntriesBloc>()->add(EntriesEventRefresh{});
        if (!QTest::qWaitFor([&] { return delivered.count() >= 2; }, 60000))
            continue;
        const double ms = frames.waitForFrame();
        if (ms >= 0)
            dataTimes.push_back(ms);
    }

    std::printf(
        "entries %d: redraw-only frame median %.1f ms, filter-to-frame median %.1f ms (%zu runs), "
        "data-to-frame median %.1f ms (%zu runs), RSS %.0f MB with the first list, %.0f MB after the refreshes\n",
        entryCount, idleTimes.empty() ? -1 : medianOf(idleTimes), filterTimes.empty() ? -1 : medianOf(filterTimes),
        filterTimes.size(), dataTimes.empty() ? -1 : medianOf(dataTimes), dataTimes.size(), firstListMegabytes,
        bench::residentMegabytes());
    return 0;
}
