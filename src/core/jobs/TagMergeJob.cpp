/*
 * Merges one tag into another in two steps run by the same job runner: first each entry carrying
 * the old tag is saved with the new one, then the old tag is deleted. The deletion is sent only
 * when the first run finished and each save succeeded; otherwise the tag is reported as not
 * attempted. Both steps add to one report, which ends as the last run did.
 */
#include "jobs/TagMergeJob.h"

#include "jobs/RecordRequests.h"
#include "repository/ApiRepository.h"

namespace lorvan {

namespace {

using requests::deleteTag;
using requests::saveEntry;

bool carries(const Entry &entry, const Tag &tag)
{
    return entry.tags.contains(tag);
}

QList<JobItem> saveItemsOf(const std::shared_ptr<ApiRepository> &repository, const QList<Entry> &collection,
                           const Tag &from, const Tag &into)
{
    QList<JobItem> items;
    for (const Entry &entry : collection) {
        if (!carries(entry, from))
            continue;
        const Entry merged = mergedEntry(entry, from, into);
        // The item runs later, so it holds its own copies of the repository pointer and the merged
        // entry.
        items.append(JobItem{entry.name, entry.url, [repository, merged] { return saveEntry(repository, merged); }});
    }
    return items;
}

ReportOutcome reportOutcomeOf(ItemOutcome outcome)
{
    switch (outcome) {
    case ItemOutcome::Done:
        return ReportOutcome::Done;
    case ItemOutcome::Failed:
        return ReportOutcome::Failed;
    case ItemOutcome::NotAttempted:
        return ReportOutcome::NotAttempted;
    }
    Q_UNREACHABLE();
}

QString tagItemName(const Tag &tag)
{
    return QStringLiteral("Tag \"%1\"").arg(tag.name);
}

} // namespace

// Replaces `from` where it stands and drops repeats: tags a, from, into, b become a, into, b, as
// `into` is already there when its own turn comes.
Entry mergedEntry(const Entry &entry, const Tag &from, const Tag &into)
{
    Entry merged = entry;
    merged.tags.clear();
    for (const Tag &tag : entry.tags) {
        const Tag kept = tag == from ? into : tag;
        if (!merged.tags.contains(kept))
            merged.tags.append(kept);
    }
    return merged;
}

QCoro::Task<TagMergeResult> runTagMerge(std::shared_ptr<ApiRepository> repository, QList<Entry> collection, Tag from,
                                        Tag into, std::shared_ptr<JobRunner> runner, StepProgress progress)
{
    const QList<JobItem> saves = saveItemsOf(repository, collection, from, into);
    const QString saveStep = QStringLiteral("Saving entries");
    progress(saveStep, 0, int(saves.size()));
    runner->setProgress([progress, saveStep](int done, int total) { progress(saveStep, done, total); });
    JobEnd end = co_await runner->run(saves);
    // Copied before the runner is used again for the deletion.
    const QList<ItemResult> saveResults = runner->results();

    TagMergeResult result;
    int unsaved = 0;
    for (qsizetype i = 0; i < saves.size(); ++i) {
        // Results are matched to items by position, so the runner must give one for each item, in
        // the same order.
        const ItemResult &saved = saveResults.at(i);
        if (saved.outcome != ItemOutcome::Done)
            ++unsaved;
        result.report.add(reportOutcomeOf(saved.outcome), saves[i].name, saves[i].url, saved.reason);
    }

    // A run that ended early leaves entries that still carry the tag, so it must stay for a later
    // merge to find them.
    if (end != JobEnd::Finished) {
        result.report.add(ReportOutcome::NotAttempted, tagItemName(from), QString(), notSentReason(end));
    } else if (unsaved > 0) {
        result.report.add(
            ReportOutcome::NotAttempted, tagItemName(from), QString(),
            QStringLiteral("Kept, because %1 of its entries could not be saved; merge again to finish.").arg(unsaved));
    } else {
        const QString deleteStep = QStringLiteral("Deleting the tag");
        progress(deleteStep, 0, 1);
        runner->setProgress([progress, deleteStep](int done, int total) { progress(deleteStep, done, total); });
        const QList<JobItem> deletion{
            JobItem{tagItemName(from), QString(), [repository, from] { return deleteTag(repository, from); }}};
        end = co_await runner->run(deletion);
        // value() gives a default result where at() would need the item to exist.
        const ItemResult deleted = runner->results().value(0);
        result.tagDeleted = deleted.outcome == ItemOutcome::Done;
        result.report.add(reportOutcomeOf(deleted.outcome), tagItemName(from), QString(), deleted.reason);
    }
    // The runner is shared and may outlive this job, so it must not keep calling this job's
    // progress.
    runner->setProgress({});
    result.report.setEnd(end);
    co_return result;
}

} // namespace lorvan
