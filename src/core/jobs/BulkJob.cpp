/*
 * Turns a selection of entries or tags into requests, sends them through a JobRunner and reports
 * on each selected record. The run functions build a list of Planned steps from the selection
 * without its repeats, then hand it to runPlanned, which sends the steps that have an operation
 * and merges their results with the skipped ones. Results are matched to steps by position alone,
 * so itemsOf and reportOf have to walk the same list in the same order and pass over the same
 * steps.
 */
#include "jobs/BulkJob.h"

#include "jobs/RecordRequests.h"
#include "repository/ApiRepository.h"

#include <QSet>

namespace lorvan {

namespace {

using requests::deleteEntry;
using requests::deleteTag;
using requests::saveEntry;

// One selected record: either a request to send, or the reason it needs none.
struct Planned {
    QString name;
    QString url;
    std::function<QCoro::Task<>()> operation; // empty when skipped
    QString skipReason;
};

QSet<QString> idsOf(const QList<Tag> &tags)
{
    QSet<QString> ids;
    for (const Tag &tag : tags)
        ids.insert(tag.id);
    return ids;
}

// A selection may name a record twice (a range picked over a card already picked); it is
// still changed once.
template<class Record> QList<Record> withoutRepeats(const QList<Record> &records)
{
    // The first occurrence keeps its place and later ones are dropped: ids 5, 7, 5 give 5, 7.
    QList<Record> once;
    QSet<QString> seen;
    for (const Record &record : records) {
        if (!seen.contains(record.id)) {
            seen.insert(record.id);
            once.append(record);
        }
    }
    return once;
}

using Change = std::optional<Entry> (*)(const Entry &, const QList<Tag> &);

QList<Planned> planTagging(const std::shared_ptr<ApiRepository> &repository, const QList<Entry> &entries,
                           const QList<Tag> &tags, Change change, const QString &skipReason)
{
    QList<Planned> planned;
    for (const Entry &entry : withoutRepeats(entries)) {
        // An empty result means that saving would change nothing, so the entry is planned without
        // an operation and carries skipReason into the report.
        const std::optional<Entry> changed = change(entry, tags);
        if (!changed) {
            planned.append(Planned{entry.name, entry.url, {}, skipReason});
            continue;
        }
        // The operation owns a copy of the changed entry and a share of the repository, because it
        // runs after this function has returned and may run again on a retry.
        const Entry saved = *changed;
        planned.append(
            Planned{entry.name, entry.url, [repository, saved] { return saveEntry(repository, saved); }, {}});
    }
    return planned;
}

QList<JobItem> itemsOf(const QList<Planned> &planned)
{
    QList<JobItem> items;
    for (const Planned &step : planned) {
        // An empty operation must not reach the runner, since calling an empty std::function
        // throws. reportOf makes the same test to find its way back from results to steps.
        if (step.operation)
            items.append(JobItem{step.name, step.url, step.operation});
    }
    return items;
}

JobReport reportOf(const QList<Planned> &planned, const QList<ItemResult> &results, JobEnd end, JobReport report)
{
    // Index into results, which has no places for skipped steps. With steps A (skipped), B and C,
    // B takes result 0 and C takes result 1.
    qsizetype sent = 0;
    for (const Planned &step : planned) {
        if (!step.operation) {
            report.add(ReportOutcome::Skipped, step.name, step.url, step.skipReason);
            continue;
        }
        // The index moves on only here, after the skipped steps have been passed over. value()
        // gives a default ItemResult instead of reading past the end should there be fewer results
        // than sent steps.
        const ItemResult result = results.value(sent++);
        const ReportOutcome outcome = result.outcome == ItemOutcome::Done ? ReportOutcome::Done
            : result.outcome == ItemOutcome::Failed                       ? ReportOutcome::Failed
                                                                          : ReportOutcome::NotAttempted;
        report.add(outcome, step.name, step.url, result.reason);
    }
    report.setEnd(end);
    return report;
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references would dangle after the first suspension. progress must hold a function, as it is
// called right away.
QCoro::Task<JobReport> runPlanned(QList<Planned> planned, JobReport empty, std::shared_ptr<JobRunner> runner,
                                  BulkProgress progress)
{
    const QList<JobItem> items = itemsOf(planned);
    // Announces the total before the first request, even when it is 0 because every record was
    // skipped.
    progress(0, int(items.size()));
    runner->setProgress(progress);
    QCoro::Task<JobEnd> running = runner->run(items);
    const JobEnd end = co_await running;
    // The runner is shared and may live on, so it must not keep the caller's callback after the
    // job.
    runner->setProgress({});
    co_return reportOf(planned, runner->results(), end, std::move(empty));
}

} // namespace

std::optional<Entry> withTagsAdded(const Entry &entry, const QList<Tag> &tags)
{
    Entry changed = entry;
    // Grows along with the additions, so a tag named twice in tags is appended once: an entry with
    // 1, 2 given 2, 3, 3 ends up with 1, 2, 3.
    QSet<QString> held = idsOf(entry.tags);
    for (const Tag &tag : tags) {
        if (!held.contains(tag.id)) {
            held.insert(tag.id);
            changed.tags.append(tag);
        }
    }
    // Tags are only ever appended above, so an equal count proves that nothing changed.
    if (changed.tags.size() == entry.tags.size())
        return std::nullopt;
    return changed;
}

std::optional<Entry> withTagsRemoved(const Entry &entry, const QList<Tag> &tags)
{
    const QSet<QString> dropped = idsOf(tags);
    Entry changed = entry;
    // Matches by id, so a renamed tag is still found. An entry with tags 1, 2 from which 2, 9 are
    // dropped keeps 1; dropping only 9 leaves the count equal and returns nothing.
    changed.tags.removeIf([&dropped](const Tag &tag) { return dropped.contains(tag.id); });
    if (changed.tags.size() == entry.tags.size())
        return std::nullopt;
    return changed;
}

// Plain functions: the one coroutine below takes everything it needs by value.

QCoro::Task<JobReport> runAddTags(std::shared_ptr<ApiRepository> repository, QList<Entry> entries, QList<Tag> tags,
                                  std::shared_ptr<JobRunner> runner, BulkProgress progress)
{
    return runPlanned(
        planTagging(repository, entries, tags, &withTagsAdded, QStringLiteral("It already has every one of the tags.")),
        JobReport(QStringLiteral("saved"), QStringLiteral("already had the tags")), std::move(runner),
        std::move(progress));
}

QCoro::Task<JobReport> runRemoveTags(std::shared_ptr<ApiRepository> repository, QList<Entry> entries, QList<Tag> tags,
                                     std::shared_ptr<JobRunner> runner, BulkProgress progress)
{
    return runPlanned(
        planTagging(repository, entries, tags, &withTagsRemoved, QStringLiteral("It has none of the tags.")),
        JobReport(QStringLiteral("saved"), QStringLiteral("had none of the tags")), std::move(runner),
        std::move(progress));
}

QCoro::Task<JobReport> runDeleteEntries(std::shared_ptr<ApiRepository> repository, QList<Entry> entries,
                                        std::shared_ptr<JobRunner> runner, BulkProgress progress)
{
    QList<Planned> planned;
    // Deleting has no skip case: each distinct entry gets an operation.
    for (const Entry &entry : withoutRepeats(entries))
        planned.append(
            Planned{entry.name, entry.url, [repository, entry] { return deleteEntry(repository, entry); }, {}});
    return runPlanned(std::move(planned), JobReport(QStringLiteral("deleted")), std::move(runner), std::move(progress));
}

QCoro::Task<JobReport> runDeleteTags(std::shared_ptr<ApiRepository> repository, QList<Tag> tags,
                                     std::shared_ptr<JobRunner> runner, BulkProgress progress)
{
    QList<Planned> planned;
    // A tag has no address to show in the report, hence the empty URL.
    for (const Tag &tag : withoutRepeats(tags))
        planned.append(Planned{tag.name, QString(), [repository, tag] { return deleteTag(repository, tag); }, {}});
    return runPlanned(std::move(planned), JobReport(QStringLiteral("deleted")), std::move(runner), std::move(progress));
}

} // namespace lorvan
