#pragma once

#include "domain/Entry.h"
#include "domain/Tag.h"
#include "jobs/ImportJob.h"
#include "jobs/JobReport.h"
#include "jobs/JobRunner.h"

#include <QCoroTask>

#include <memory>

namespace lorvan {

class ApiRepository;

struct TagMergeResult {
    // One item per entry that carried the old tag, in the collection's order, and a last one
    // for the old tag itself.
    JobReport report;
    bool tagDeleted = false;
};

// Merges the tag `from` into the tag `into`: every entry of `collection` that carries `from`
// is saved once with `into` in its place (or without `from`, where it carries both). Only
// when every one of them was saved is `from` deleted; otherwise it stays, so that no entry
// loses its tag, and running the merge again on the collection as it is then finishes it.
QCoro::Task<TagMergeResult> runTagMerge(std::shared_ptr<ApiRepository> repository, QList<Entry> collection, Tag from,
                                        Tag into, std::shared_ptr<JobRunner> runner, StepProgress progress);

// `entry` as it is saved by the merge: `from` replaced by `into`, in its place, once.
Entry mergedEntry(const Entry &entry, const Tag &from, const Tag &into);

} // namespace lorvan
