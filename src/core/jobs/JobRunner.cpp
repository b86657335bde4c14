/*
 * Works through a list of requests with a few coroutines that take items from one shared list
 * until it is used up or the run must stop. run() sets up the shared state, starts the workers and
 * waits for them all; each worker claims an index, and attempt() sends that item, repeats it after
 * passing failures and writes its result.
 */
#include "jobs/JobRunner.h"

#include "jobs/FailureKind.h"

#include <QCoroTimer>

#include <vector>

namespace lorvan {

// Shared by the workers of one run, so that they may outlive the runner's caller.
struct JobRunner::Run {
    JobRunnerOptions options;
    Progress progress;
    QList<JobItem> items;
    QList<ItemResult> results;
    qsizetype next = 0;
    int done = 0;
    bool cancelled = false;
    bool sessionExpired = false;

    bool stopping() const { return cancelled || sessionExpired; }
};

QString notSentReason(JobEnd end)
{
    return end == JobEnd::SessionExpired
        ? QStringLiteral("Not sent: the session expired. Sign in again and repeat the job for the rest.")
        : QStringLiteral("Not sent: the job was cancelled.");
}

JobRunner::JobRunner(JobRunnerOptions options)
    : m_options(options)
    , m_run(std::make_shared<Run>())
{
}

void JobRunner::setProgress(Progress progress)
{
    m_progress = std::move(progress);
}

void JobRunner::cancel()
{
    m_run->cancelled = true;
}

bool JobRunner::isCancelled() const
{
    return m_run->cancelled;
}

const QList<ItemResult> &JobRunner::results() const
{
    return m_run->results;
}

QCoro::Task<JobEnd> JobRunner::run(QList<JobItem> items)
{
    // A cancel() that came before run() must still hold, though the state is replaced: the workers
    // then claim nothing and the items stay unattempted.
    const bool cancelledBefore = m_run->cancelled;
    m_run = std::make_shared<Run>();
    std::shared_ptr<Run> run = m_run;
    run->options = m_options;
    run->progress = m_progress;
    run->cancelled = cancelledBefore;
    run->results.resize(items.size());
    run->items = std::move(items);

    std::vector<QCoro::Task<>> workers;
    // Never more workers than items, and at least one when there are any: 2 items with inFlight 4
    // start two, and an empty list starts none.
    const qsizetype count = std::min<qsizetype>(std::max(1, m_options.inFlight), run->items.size());
    // A QCoro task starts running when it is called, so the workers are already under way side by
    // side before the first is awaited.
    for (qsizetype i = 0; i < count; ++i)
        workers.push_back(work(run));
    for (auto &worker : workers)
        co_await worker;

    // Session expiry goes before cancellation, here and in the value returned, when both happened.
    const QString notSent = notSentReason(run->sessionExpired ? JobEnd::SessionExpired : JobEnd::Cancelled);
    for (ItemResult &result : run->results) {
        if (result.outcome == ItemOutcome::NotAttempted)
            result.reason = notSent;
    }
    if (run->sessionExpired)
        co_return JobEnd::SessionExpired;
    co_return run->cancelled ? JobEnd::Cancelled : JobEnd::Finished;
}

QCoro::Task<> JobRunner::work(std::shared_ptr<Run> run)
{
    while (!run->stopping() && run->next < run->items.size()) {
        // There is no wait between the test and this increment, so two workers on one thread
        // cannot claim the same item.
        const qsizetype index = run->next++;
        co_await attempt(run, index);
        ++run->done;
        if (run->progress)
            run->progress(run->done, int(run->items.size()));
    }
}

QCoro::Task<> JobRunner::attempt(std::shared_ptr<Run> run, qsizetype index)
{
    // The result is written back only between waits: no reference into the list is held
    // while a request is under way.
    std::chrono::milliseconds pause = run->options.firstPause;
    for (int tries = 0;; ++tries) {
        // The exception is carried out of the handler because co_await is not allowed inside a
        // catch block, and the pause below needs it.
        std::exception_ptr error;
        try {
            QCoro::Task<> operation = run->items[index].operation();
            co_await operation;
            run->results[index] = ItemResult{ItemOutcome::Done, QString()};
            co_return;
        } catch (...) {
            error = std::current_exception();
        }
        const Failure failure = classifyFailure(error);
        // Written before it is known whether another attempt follows; a later success overwrites
        // it.
        run->results[index] = ItemResult{ItemOutcome::Failed, failure.text};
        if (failure.kind == FailureKind::SessionExpired) {
            run->sessionExpired = true;
            co_return;
        }
        // With 2 retries and a first pause of 500 ms, an item is sent at most three times, with
        // waits of 500 and 1000 ms between.
        if (failure.kind == FailureKind::Final || tries >= run->options.retries)
            co_return;
        co_await QCoro::sleepFor(pause);
        pause *= 2;
        // The job may have been stopped during the pause; the item stays Failed, since it was sent
        // at least once.
        if (run->stopping()) {
            run->results[index].reason += QStringLiteral(" (not tried again: the job was stopped)");
            co_return;
        }
    }
}

} // namespace lorvan
