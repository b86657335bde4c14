#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

namespace lorvan {

// One unit of a job: what the report calls it, and the request that does it. The operation
// throws what the repository throws; the runner decides from that whether to try again.
// It is started anew for every attempt, so it must build its request each time.
struct JobItem {
    QString name;
    QString url;
    std::function<QCoro::Task<>()> operation;
};

enum class ItemOutcome {
    Done,
    Failed,       // refused for good, or still failing after the retries
    NotAttempted, // never sent: the job was cancelled or the session expired first
};

struct ItemResult {
    ItemOutcome outcome = ItemOutcome::NotAttempted;
    QString reason; // empty when done

    bool operator==(const ItemResult &) const = default;
};

} // namespace lorvan
