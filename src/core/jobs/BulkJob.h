#pragma once

#include "domain/Entry.h"
#include "jobs/JobReport.h"
#include "jobs/JobRunner.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace lorvan {

class ApiRepository;

// The entry as it is to be saved with `tags` added, or nothing when it has them all already.
std::optional<Entry> withTagsAdded(const Entry &entry, const QList<Tag> &tags);
// The entry as it is to be saved without `tags`, or nothing when it has none of them.
std::optional<Entry> withTagsRemoved(const Entry &entry, const QList<Tag> &tags);

using BulkProgress = std::function<void(int done, int total)>;

// Jobs over the user's selection. Each report holds one item per selected record, in the
// selection's order; records that need no request (an entry that already has, or lacks, the
// tags) are reported as skipped and never sent, every other one is sent once (plus retries).
// Progress counts the records that are sent.
QCoro::Task<JobReport> runAddTags(std::shared_ptr<ApiRepository> repository, QList<Entry> entries, QList<Tag> tags,
                                  std::shared_ptr<JobRunner> runner, BulkProgress progress);
QCoro::Task<JobReport> runRemoveTags(std::shared_ptr<ApiRepository> repository, QList<Entry> entries, QList<Tag> tags,
                                     std::shared_ptr<JobRunner> runner, BulkProgress progress);
QCoro::Task<JobReport> runDeleteEntries(std::shared_ptr<ApiRepository> repository, QList<Entry> entries,
                                        std::shared_ptr<JobRunner> runner, BulkProgress progress);
QCoro::Task<JobReport> runDeleteTags(std::shared_ptr<ApiRepository> repository, QList<Tag> tags,
                                     std::shared_ptr<JobRunner> runner, BulkProgress progress);

} // namespace lorvan
