/*
 * Runs one page fetch at a time and reports its outcome through signals. start() hands the
 * fetcher's task to the coroutine fetchInto(), whose callbacks compare their fetch number with the
 * current one and drop an outdated outcome.
 */
#include "PageTitleFetch.h"

#include "webpage/PageFetcher.h"

#include <QCoroTask>
#include <QPointer>

namespace lorvan {

namespace {

// Takes its parameters by value, since it goes on after start() has returned. `owner` is null once
// the form's object is gone, and the callbacks are then skipped.
QCoro::Task<> fetchInto(QPointer<PageTitleFetch> owner, QCoro::Task<PageSummary> fetching,
                        std::function<void(const PageSummary &)> done, std::function<void(const QString &)> failed)
{
    try {
        const PageSummary summary = co_await fetching;
        if (owner)
            done(summary);
    } catch (const PageFetchError &error) {
        if (owner)
            failed(error.text());
    }
}

} // namespace

PageTitleFetch::PageTitleFetch(QObject *parent)
    : QObject(parent)
{
}

PageTitleFetch::~PageTitleFetch() = default;

void PageTitleFetch::setTimeLimit(int milliseconds)
{
    if (milliseconds == m_timeLimit)
        return;
    m_timeLimit = milliseconds;
    emit timeLimitChanged();
}

void PageTitleFetch::start(const QString &url)
{
    cancel();
    // One fetcher per fetch: cancelling ends its requests, and nothing else shares them.
    PageFetchLimits limits;
    limits.time = std::chrono::milliseconds(m_timeLimit);
    m_fetcher = std::make_unique<PageFetcher>(limits);
    const quint64 fetch = ++m_fetches;
    // Set before the fetch begins: one that ended at once would otherwise leave `running` true.
    setRunning(true);
    QPointer<PageTitleFetch> self(this);
    fetchInto(
        self, m_fetcher->fetch(url),
        [self, fetch](const PageSummary &summary) {
            if (self->m_fetches != fetch)
                return;
            self->setRunning(false);
            emit self->fetched(summary.title, summary.description);
        },
        [self, fetch](const QString &error) {
            if (self->m_fetches != fetch)
                return;
            self->setError(error);
            self->setRunning(false);
        });
}

void PageTitleFetch::cancel()
{
    // Counted before the fetcher goes, so a fetch resumed by its destruction is already outdated.
    ++m_fetches;
    // The fetch resumes with an error that nobody waits for any more.
    m_fetcher.reset();
    setError(QString());
    setRunning(false);
}

void PageTitleFetch::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    emit runningChanged();
}

void PageTitleFetch::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

} // namespace lorvan
