/*
 * Carries out an import plan in two runs of the same JobRunner: first the missing tags, then the
 * entries that use them. A name-to-tag map links the two stages: it starts with the existing tags,
 * each successful creation adds to it, and the entry stage looks its tags up there. If the tag run
 * does not finish, no entry is sent. The report is then put together from the plan, the batch and
 * the entry results, with links matched to results through the indexes kept in EntryBatch.
 */
#include "jobs/ImportJob.h"

#include "repository/OffThread.h"
#include "repository/ApiRepository.h"

#include <QHash>

#include <optional>

namespace lorvan {

namespace {

using TagsByName = QHash<QString, Tag>;

// No temporaries inside the co_await expressions: g++ 12 destroys some of them twice.
QCoro::Task<> createTag(std::shared_ptr<ApiRepository> repository, QString name, std::shared_ptr<TagsByName> made)
{
    NewTag tag{name};
    QCoro::Task<Tag> request = repository->createNewTag(std::move(tag));
    const Tag created = co_await request;
    // Reached only when the request succeeded, so a missing name later means a failed tag. The key
    // is the plan's name and not created.name, because links look their tags up by the plan's
    // spelling.
    made->insert(name, created);
}

QCoro::Task<> createEntry(std::shared_ptr<ApiRepository> repository, NewEntry entry)
{
    // Moves from this coroutine's own copy; the operation that called it keeps its entry and can
    // be run again.
    QCoro::Task<Entry> request = repository->createNewEntry(std::move(entry));
    co_await request;
}

// Plain code, kept out of the coroutine below for the same reason.

QList<JobItem> tagItemsOf(const std::shared_ptr<ApiRepository> &repository, const ImportPlan &plan,
                          const std::shared_ptr<TagsByName> &tags)
{
    // Names already in the map need no request. Each operation shares the map itself, not a copy,
    // so that createTag's result is visible to the entry stage.
    QList<JobItem> items;
    for (const QString &name : plan.tagsToCreate) {
        if (!tags->contains(name))
            items.append(
                JobItem{name, QString(), [repository, name, tags] { return createTag(repository, name, tags); }});
    }
    return items;
}

// Reasons by tag name, for the links that will miss those tags. Items and results are paired by
// position, so the results must come from the run of these very items.
QHash<QString, QString> failuresOf(const QList<JobItem> &items, const QList<ItemResult> &results)
{
    QHash<QString, QString> failures;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (results.value(i).outcome != ItemOutcome::Done)
            failures.insert(items[i].name, results.value(i).reason);
    }
    return failures;
}

// Ties the links of the plan to the smaller list of items sent. For a new link exactly one of the
// two per-link values is filled in; for any other link both stay empty.
struct EntryBatch {
    QList<JobItem> items;
    QList<std::optional<qsizetype>> itemOfLink; // per link of the plan
    QStringList tagFailureOfLink;               // per link of the plan
};

// One creation per new link whose tags all exist now.
EntryBatch entryBatchOf(const std::shared_ptr<ApiRepository> &repository, const ImportPlan &plan,
                        const TagsByName &tags, const QHash<QString, QString> &tagFailures)
{
    EntryBatch batch;
    // Sized up front so that links passed over below keep their empty values and index i fits the
    // plan in both lists.
    batch.itemOfLink.resize(plan.links.size());
    batch.tagFailureOfLink.resize(plan.links.size());
    for (qsizetype i = 0; i < plan.links.size(); ++i) {
        const PlannedLink &link = plan.links.at(i);
        if (link.decision != LinkDecision::New)
            continue;
        NewEntry entry{link.name, link.url, link.notes, {}};
        // Only the first missing tag is named: if b and c are missing from a, b, c, the text
        // speaks of b. One missing tag is enough to hold the entry back.
        QString failure;
        for (const QString &name : link.tags) {
            const auto found = tags.constFind(name);
            if (found != tags.cend())
                entry.tags.append(found.value());
            else if (failure.isEmpty())
                failure = QStringLiteral("Its tag \"%1\" could not be created: %2").arg(name, tagFailures.value(name));
        }
        if (!failure.isEmpty()) {
            batch.tagFailureOfLink[i] = failure;
            continue;
        }
        // Taken before the append, so it is the index the new item is about to get. Links New,
        // Duplicate, New yield 0, nothing, 1.
        batch.itemOfLink[i] = batch.items.size();
        batch.items.append(
            JobItem{link.name, link.url, [repository, entry] { return createEntry(repository, entry); }});
    }
    return batch;
}

// Ten thousand items, each with its request made ready, take longer than a frame: they are
// built on the thread pool while the window goes on drawing.
QCoro::Task<EntryBatch> entryBatchOffThread(std::shared_ptr<ApiRepository> repository,
                                            std::shared_ptr<const ImportPlan> plan, TagsByName tags,
                                            QHash<QString, QString> tagFailures)
{
    // The function given to the pool owns everything it reads, so it depends neither on the
    // caller's variables nor on the shared tag map.
    return runOffThread(
        [repository = std::move(repository), plan = std::move(plan), tags = std::move(tags),
         tagFailures = std::move(tagFailures)] { return entryBatchOf(repository, *plan, tags, tagFailures); });
}

// One report item per link of the file, in its order.
JobReport reportOf(const ImportPlan &plan, const EntryBatch &batch, bool stoppedAtTags, JobEnd end,
                   const QList<ItemResult> &entryResults)
{
    JobReport report(QStringLiteral("created"));
    for (qsizetype i = 0; i < plan.links.size(); ++i) {
        const PlannedLink &link = plan.links.at(i);
        if (link.decision == LinkDecision::Duplicate || link.decision == LinkDecision::Repeated) {
            report.add(ReportOutcome::Skipped, link.name, link.url, link.reason);
        } else if (link.decision == LinkDecision::Refused) {
            report.add(ReportOutcome::Refused, link.name, link.url, link.reason);
        } else if (stoppedAtTags) {
            // Has to be tested before the batch is looked at: when the tag stage stopped, the
            // batch was never built and its lists are empty, so at(i) would be out of range.
            report.add(ReportOutcome::NotAttempted, link.name, link.url, notSentReason(end));
        } else if (!batch.itemOfLink.at(i)) {
            report.add(ReportOutcome::Failed, link.name, link.url, batch.tagFailureOfLink.at(i));
        } else {
            // Goes through the stored index, because links without an item leave no gap in the
            // results.
            const ItemResult result = entryResults.value(*batch.itemOfLink.at(i));
            const ReportOutcome outcome = result.outcome == ItemOutcome::Done ? ReportOutcome::Done
                : result.outcome == ItemOutcome::Failed                       ? ReportOutcome::Failed
                                                                              : ReportOutcome::NotAttempted;
            report.add(outcome, link.name, link.url, result.reason);
        }
    }
    // Duplicate and Repeated are the two decisions the loop above reports as skipped; here each
    // gets its own wording and count.
    report.splitSkipped(
        {{QStringLiteral("already in your collection"), int(plan.count(LinkDecision::Duplicate))},
         {QStringLiteral("repeated in ") + nameOfSource(plan.source), int(plan.count(LinkDecision::Repeated))}});
    report.setEnd(end);
    return report;
}

std::shared_ptr<TagsByName> tagsByName(const QList<Tag> &tags)
{
    auto byName = std::make_shared<TagsByName>();
    for (const Tag &tag : tags) {
        // insert() would replace an earlier tag, so this check lets the first of several tags with
        // one name win. Names are compared exactly, including case.
        if (!byName->contains(tag.name))
            byName->insert(tag.name, tag);
    }
    return byName;
}

} // namespace

QCoro::Task<ImportResult> runImport(std::shared_ptr<ApiRepository> repository, ImportPlan plan, QList<Tag> existingTags,
                                    std::shared_ptr<JobRunner> runner, StepProgress progress)
{
    // Shared and const, so the pool thread can read the plan alongside this coroutine without
    // copying its links.
    const auto job = std::make_shared<const ImportPlan>(std::move(plan));
    const std::shared_ptr<TagsByName> tags = tagsByName(existingTags);
    // Must be read before the tag run, which makes the map grow.
    const int tagsBefore = int(tags->size());

    // Tags first: entries refer to them by id.
    const QList<JobItem> tagItems = tagItemsOf(repository, *job, tags);
    const QString tagStep = QStringLiteral("Creating tags");
    progress(tagStep, 0, int(tagItems.size()));
    runner->setProgress([progress, tagStep](int done, int total) { progress(tagStep, done, total); });
    JobEnd end = co_await runner->run(tagItems);
    // A single failed tag does not end the import as long as the run itself finished; only the
    // links using that tag are then reported as failed.
    const bool stoppedAtTags = end != JobEnd::Finished;

    // Then the entries; none when the job stopped while making tags.
    EntryBatch batch;
    QList<ItemResult> entryResults;
    if (!stoppedAtTags) {
        // The tag results have to be fetched before the second run, since the same runner then
        // delivers the entry results. The map is passed as a copy, complete because the tag run is
        // over.
        QCoro::Task<EntryBatch> building
            = entryBatchOffThread(repository, job, *tags, failuresOf(tagItems, runner->results()));
        batch = co_await building;
        const QString entryStep = QStringLiteral("Creating entries");
        progress(entryStep, 0, int(batch.items.size()));
        runner->setProgress([progress, entryStep](int done, int total) { progress(entryStep, done, total); });
        // Replaces the tag stage's end, so the report carries the end of the last stage that ran.
        end = co_await runner->run(batch.items);
        entryResults = runner->results();
    }
    runner->setProgress({});

    ImportResult result;
    result.report = reportOf(*job, batch, stoppedAtTags, end, entryResults);
    // Counts the names added by successful creations: 4 tags before and 3 requested with one
    // failure leave 6, so 2 were created.
    result.tagsCreated = int(tags->size()) - tagsBefore;
    co_return result;
}

} // namespace lorvan
