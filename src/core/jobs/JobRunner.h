#pragma once

#include "jobs/JobItem.h"

#include <QCoroTask>
#include <QList>

#include <chrono>
#include <functional>
#include <memory>

namespace lorvan {

struct JobRunnerOptions {
    int inFlight = 4;                          // requests under way at once: this is somebody's own server
    int retries = 2;                           // further attempts after a passing failure
    std::chrono::milliseconds firstPause{500}; // doubled before each further attempt
};

enum class JobEnd { Finished, Cancelled, SessionExpired };

// Why an item was never sent when a job ended this way.
QString notSentReason(JobEnd end);

// Runs a list of items against the server, a few at a time, each item exactly once (plus its
// retries): connection failures and overloaded answers are tried again after a growing
// pause, any other refusal is final for that item, and an expired session stops the job.
// Cancel lets the requests under way finish and starts no more. Used for everything that
// touches many records: imports, bulk changes and deletions, merges of tags.
class JobRunner {
public:
    using Progress = std::function<void(int done, int total)>;

    explicit JobRunner(JobRunnerOptions options = {});

    // Called after each item that ends, with the count so far.
    void setProgress(Progress progress);

    // One result per item, in the items' order. A runner runs one list at a time.
    QCoro::Task<JobEnd> run(QList<JobItem> items);

    void cancel();
    bool isCancelled() const;

    const QList<ItemResult> &results() const;

private:
    struct Run;

    static QCoro::Task<> work(std::shared_ptr<Run> run);
    static QCoro::Task<> attempt(std::shared_ptr<Run> run, qsizetype index);

    JobRunnerOptions m_options;
    Progress m_progress;
    std::shared_ptr<Run> m_run;
};

} // namespace lorvan
