#include "jobs/LinkHealthJobs.h"

#include "domain/UrlNormalisation.h"
#include "jobs/RecordRequests.h"
#include "repository/ApiRepository.h"
#include "linkhealth/LinkChecker.h"

#include <QHash>

#include <algorithm>

namespace lorvan {

namespace {

StoredLinkClass storedClassOf(LinkHealth health)
{
    switch (health) {
    case LinkHealth::Ok:
        return StoredLinkClass::Ok;
    case LinkHealth::Moved:
        return StoredLinkClass::Moved;
    case LinkHealth::Gone:
        return StoredLinkClass::Gone;
    case LinkHealth::Failing:
        return StoredLinkClass::Failing;
    case LinkHealth::Unsure:
        break;
    }
    return StoredLinkClass::Unsure;
}

LinkHealth healthOf(StoredLinkClass linkClass)
{
    switch (linkClass) {
    case StoredLinkClass::Ok:
        return LinkHealth::Ok;
    case StoredLinkClass::Moved:
        return LinkHealth::Moved;
    case StoredLinkClass::Gone:
        return LinkHealth::Gone;
    case StoredLinkClass::Failing:
        return LinkHealth::Failing;
    case StoredLinkClass::Unsure:
        break;
    }
    return LinkHealth::Unsure;
}

// A selection may name an entry twice (a range picked over a card already picked).
QList<Entry> withoutRepeats(const QList<Entry> &entries)
{
    QList<Entry> once;
    QSet<QString> seen;
    for (const Entry &entry : entries) {
        if (!seen.contains(entry.id)) {
            seen.insert(entry.id);
            once.append(entry);
        }
    }
    return once;
}

// The distinct links of the entries in their order, as the first entry with each wrote it,
// leaving out those in `skipped` (normalised).
QStringList linksToCheck(const QList<Entry> &entries, const QSet<QString> &skipped)
{
    QStringList urls;
    QSet<QString> seen;
    for (const Entry &entry : entries) {
        const QString link = normaliseUrl(entry.url);
        if (!skipped.contains(link) && !seen.contains(link)) {
            seen.insert(link);
            urls.append(entry.url);
        }
    }
    return urls;
}

LinkChecker::Checked keeping(std::shared_ptr<LinkResults> results, LinkAccount account)
{
    return [results = std::move(results), account = std::move(account)](const LinkCheck &check) {
        results->recordSoon(account, storedResult(check));
    };
}

// One link of the check: as the first entry with it wrote it, and the entries that have it.
struct CheckedLink {
    QString url;
    QStringList names;
};

// The distinct links of the entries, in their order, by their normalised form.
QList<std::pair<QString, CheckedLink>> linksOf(const QList<Entry> &entries)
{
    QList<std::pair<QString, CheckedLink>> links;
    QHash<QString, qsizetype> at;
    for (const Entry &entry : entries) {
        const QString link = normaliseUrl(entry.url);
        if (const auto found = at.constFind(link); found != at.constEnd()) {
            links[*found].second.names.append(entry.name);
            continue;
        }
        at.insert(link, links.size());
        links.append({link, CheckedLink{entry.url, {entry.name}}});
    }
    return links;
}

// The class as the Link health view groups it: gone and failing are both "Broken".
QString shownClass(LinkHealth health)
{
    switch (health) {
    case LinkHealth::Gone:
    case LinkHealth::Failing:
        return QStringLiteral("Broken");
    case LinkHealth::Ok:
    case LinkHealth::Moved:
    case LinkHealth::Unsure:
        break;
    }
    return healthWord(health);
}

QString linkCount(int count)
{
    return groupedCount(count) + (count == 1 ? QStringLiteral(" link") : QStringLiteral(" links"));
}

QString notCheckedReason(const LinkRunEnd &end, bool unjudged, bool keptBefore)
{
    if (unjudged)
        return QStringLiteral("This computer seemed to be offline (no site answered, or no name could be "
                              "looked up)")
            + (keptBefore ? QStringLiteral("; its last result is kept.") : QStringLiteral("."));
    switch (end.stop) {
    case LinkRunEnd::Stop::Offline:
        return QStringLiteral("This computer seemed to be offline.");
    case LinkRunEnd::Stop::BehindPortal:
        return QStringLiteral("This computer is behind a network sign-in page.");
    case LinkRunEnd::Stop::None:
        break;
    }
    return QStringLiteral("The job was cancelled.");
}

// What the user is told of the computer's own network keeping links from being judged.
QStringList networkRemarks(const LinkRunEnd &end, int judged, int asked)
{
    QStringList remarks;
    const QString judgedPart = judged == 0
        ? QStringLiteral("no link was judged.")
        : QStringLiteral("only %1 of %2 were judged; the others were left as they were.")
              .arg(groupedCount(judged), linkCount(asked));
    if (end.stop == LinkRunEnd::Stop::BehindPortal)
        remarks << QStringLiteral("This computer is behind a network sign-in page: ") + judgedPart
                + QStringLiteral(" Sign in to the network, then check again.");
    else if (end.stop == LinkRunEnd::Stop::Offline || (judged == 0 && !end.unjudged.isEmpty()))
        remarks << QStringLiteral("This computer seems to be offline: ") + judgedPart;
    else if (!end.unjudged.isEmpty())
        remarks << QStringLiteral("%1 could not be judged: this computer's own network seemed to be at fault (no site "
                                  "answered, or no name could be looked up), so they were left as they were.")
                       .arg(linkCount(int(end.unjudged.size())));
    if (!end.portals.isEmpty())
        remarks << QStringLiteral("Many sites sent this computer to the same address (%1): a network sign-in page, so "
                                  "the links sent there are Unsure. Sign in to the network, then check them again.")
                       .arg(end.portals.join(QStringLiteral(", ")));
    return remarks;
}

// The order the findings are listed in, as the view groups them; fine links say nothing.
const QStringList findingOrder{QStringLiteral("Broken"), QStringLiteral("Moved"), QStringLiteral("Unsure")};

// One item per link (the unit of the job's progress too): its class and why, skipped (checked
// in the last 7 days), or not checked (cancelled, or this computer's network at fault), with
// the counts a user wants, which add up to the links. The findings come first, broken, moved,
// then unsure, then the links not checked; `keptBefore` are the links with a result from before.
JobReport linkCheckReport(const QList<Entry> &entries, const QSet<QString> &skipped, const QList<LinkCheck> &checks,
                          const LinkRunEnd &end, bool cancelled, const QSet<QString> &keptBefore)
{
    QHash<QString, LinkCheck> byLink;
    for (const LinkCheck &check : checks)
        byLink.insert(normaliseUrl(check.url), check);
    QSet<QString> unjudged;
    for (const QString &url : end.unjudged)
        unjudged.insert(normaliseUrl(url));
    JobReport report(QStringLiteral("checked"), QStringLiteral("checked in the last 7 days"));
    report.nameOutcome(ReportOutcome::NotAttempted, QStringLiteral("Not checked"));
    report.listNotesFirst();
    QHash<QString, int> byClass;
    QHash<QString, QList<ReportItem>> found;
    QList<ReportItem> fine;
    QList<ReportItem> notChecked;
    QList<ReportItem> recent;
    for (const auto &[link, checked] : linksOf(entries)) {
        const QString names = checked.names.join(QStringLiteral(", "));
        if (skipped.contains(link)) {
            recent.append(ReportItem{
                ReportOutcome::Skipped, names, checked.url,
                QStringLiteral("Checked in the last 7 days; check all the links to check it again."), QString()});
        } else if (const auto check = byLink.constFind(link); check != byLink.constEnd()) {
            const QString shown = shownClass(check->health);
            ++byClass[shown];
            if (check->health == LinkHealth::Ok)
                fine.append(ReportItem{ReportOutcome::Done, names, checked.url, QString(), QString()});
            else
                found[shown].append(ReportItem{ReportOutcome::Done, names, checked.url, check->reason, shown});
        } else {
            notChecked.append(ReportItem{ReportOutcome::NotAttempted, names, checked.url,
                                         notCheckedReason(end, unjudged.contains(link), keptBefore.contains(link)),
                                         QString()});
        }
    }
    QList<ReportItem> listed;
    for (const QString &shown : findingOrder)
        listed += found.value(shown);
    listed += fine + notChecked + recent;
    for (ReportItem &item : listed)
        report.add(item.outcome, std::move(item.name), std::move(item.url), std::move(item.reason),
                   std::move(item.word));
    const int judged = report.count(ReportOutcome::Done);
    const int skippedCount = report.count(ReportOutcome::Skipped);
    const int notCheckedCount = report.count(ReportOutcome::NotAttempted);
    const QList<ReportCount> counts{
        {QStringLiteral("Broken"), byClass.value(QStringLiteral("Broken"))},
        {QStringLiteral("Moved"), byClass.value(QStringLiteral("Moved"))},
        {QStringLiteral("Unsure"), byClass.value(QStringLiteral("Unsure"))},
        {QStringLiteral("Fine"), byClass.value(QStringLiteral("OK"))},
        {QStringLiteral("Skipped (checked in the last 7 days)"), skippedCount},
        {QStringLiteral("Not checked"), notCheckedCount},
    };
    QStringList parts;
    for (const ReportCount &count : counts) {
        if (count.count > 0)
            parts << groupedCount(count.count) + u' ' + count.label.toLower();
    }
    const int total = report.total();
    QString line = judged == total ? linkCount(total) + QStringLiteral(" checked")
                                   : QStringLiteral("%1 of %2 checked").arg(groupedCount(judged), linkCount(total));
    if (!parts.isEmpty())
        line += QStringLiteral(": ") + parts.join(QStringLiteral(", "));
    line += u'.';
    // The counts first, where a narrow job bar still shows them; but when no link was judged,
    // that the computer seems offline says it all.
    const QStringList remarks = networkRemarks(end, judged, total - skippedCount);
    const QStringList sentences = judged == 0 ? remarks + QStringList{line} : QStringList{line} + remarks;
    report.countAs(counts, sentences.join(u' '));
    report.setEnd(cancelled ? JobEnd::Cancelled : JobEnd::Finished);
    return report;
}

// One selected entry of the new-address job: the save to send, or why there is none.
struct Mend {
    Entry entry;
    std::optional<Entry> saved;
    QString skipReason;
    bool sharesAddress = false; // skipped: another entry has its new address
};

QString notMovedReason(const std::optional<StoredLinkHealth> &kept)
{
    if (!kept)
        return QStringLiteral("Its link has not been checked.");
    if (kept->linkClass != StoredLinkClass::Moved)
        return QStringLiteral("Its link has not moved (%1).").arg(healthWord(healthOf(kept->linkClass)));
    return QStringLiteral("The address its link moves to is not known.");
}

// Two entries with one address are one link twice: an entry whose new address another entry of
// the collection has, or one saved before it in this job, is left as it was, with the reason.
QList<Mend> planMends(const QList<Entry> &entries, const QHash<QString, StoredLinkHealth> &kept,
                      const QList<Entry> &collection)
{
    QHash<QString, QString> holders; // normalised address -> the name of the entry with it
    for (const Entry &entry : collection)
        holders.insert(normaliseUrl(entry.url), entry.name);
    QList<Mend> mends;
    for (const Entry &entry : entries) {
        const auto found = kept.constFind(entry.url);
        const std::optional<StoredLinkHealth> result
            = found == kept.constEnd() ? std::nullopt : std::optional<StoredLinkHealth>(*found);
        if (!result || result->linkClass != StoredLinkClass::Moved || result->finalUrl.isEmpty()) {
            mends.append(Mend{entry, std::nullopt, notMovedReason(result), false});
            continue;
        }
        const QString target = normaliseUrl(result->finalUrl);
        if (const auto holder = holders.constFind(target); holder != holders.constEnd()) {
            mends.append(Mend{entry, std::nullopt,
                              QStringLiteral("Its new address, %1, would be the address of \"%2\" too; it was left "
                                             "as it was.")
                                  .arg(result->finalUrl, *holder),
                              true});
            continue;
        }
        holders.insert(target, entry.name);
        Entry saved = entry;
        saved.url = result->finalUrl;
        mends.append(Mend{entry, saved, QString(), false});
    }
    return mends;
}

QList<JobItem> savesOf(const std::shared_ptr<ApiRepository> &repository, const QList<Mend> &mends)
{
    QList<JobItem> items;
    for (const Mend &mend : mends) {
        if (mend.saved) {
            const Entry saved = *mend.saved;
            items.append(JobItem{mend.entry.name, mend.entry.url,
                                 [repository, saved] { return requests::saveEntry(repository, saved); }});
        }
    }
    return items;
}

// The report, and the entries saved with their former and new addresses.
struct MendOutcome {
    JobReport report;
    QSet<QString> savedIds;
    QStringList oldUrls;
    QStringList newUrls;
};

MendOutcome mendReport(const QList<Mend> &mends, const QList<ItemResult> &results, JobEnd end)
{
    MendOutcome outcome{JobReport(QStringLiteral("saved"), QStringLiteral("not moved")), {}, {}, {}};
    const auto sharing
        = std::count_if(mends.cbegin(), mends.cend(), [](const Mend &mend) { return mend.sharesAddress; });
    const auto notMoved = std::count_if(mends.cbegin(), mends.cend(), [](const Mend &mend) { return !mend.saved; });
    // Where some would have made one link twice, the summary says so apart from those not moved.
    if (sharing > 0)
        outcome.report.splitSkipped({{QStringLiteral("not moved"), int(notMoved - sharing)},
                                     {QStringLiteral("would share another entry's address"), int(sharing)}});
    qsizetype sent = 0;
    for (const Mend &mend : mends) {
        if (!mend.saved) {
            outcome.report.add(ReportOutcome::Skipped, mend.entry.name, mend.entry.url, mend.skipReason);
            continue;
        }
        const ItemResult result = results.value(sent++);
        const ReportOutcome reported = result.outcome == ItemOutcome::Done ? ReportOutcome::Done
            : result.outcome == ItemOutcome::Failed                        ? ReportOutcome::Failed
                                                                           : ReportOutcome::NotAttempted;
        outcome.report.add(reported, mend.entry.name, mend.entry.url, result.reason);
        if (reported == ReportOutcome::Done) {
            outcome.savedIds.insert(mend.entry.id);
            outcome.oldUrls.append(mend.entry.url);
            outcome.newUrls.append(mend.saved->url);
        }
    }
    outcome.report.setEnd(end);
    return outcome;
}

// Entries that stand for nothing but their link, for urlsToForget.
QList<Entry> holding(const QStringList &urls)
{
    QList<Entry> entries;
    for (const QString &url : urls)
        entries.append(Entry{QString(), QString(), url, std::nullopt, {}});
    return entries;
}

QList<Entry> besides(const QList<Entry> &entries, const QSet<QString> &ids)
{
    QList<Entry> rest;
    for (const Entry &entry : entries) {
        if (!ids.contains(entry.id))
            rest.append(entry);
    }
    return rest;
}

// The collection but the entries `changed`: the list on screen without them, or else the
// server's list now (which has them changed already); nothing when neither can be had.
QCoro::Task<std::optional<QList<Entry>>> collectionBesides(std::shared_ptr<ApiRepository> repository,
                                                           std::optional<QList<Entry>> shown, QSet<QString> changed,
                                                           JobEnd end)
{
    if (shown)
        co_return besides(*shown, changed);
    if (end == JobEnd::SessionExpired)
        co_return std::nullopt;
    std::optional<QList<Entry>> held;
    try {
        QCoro::Task<QList<Entry>> reading = repository->getEntries();
        const QList<Entry> collection = co_await reading;
        held = besides(collection, changed);
    } catch (const std::exception &error) {
        qWarning("The entries could not be read to forget the results of their links: %s", error.what());
    }
    co_return held;
}

// Failures to forget are not the job's: its report stands, and the results stay a while longer.
QCoro::Task<> forgetQuietly(std::shared_ptr<LinkResults> results, QStringList urls, QList<Entry> kept)
{
    try {
        QCoro::Task<> forgetting = results->forgetDeleted(std::move(urls), std::move(kept));
        co_await forgetting;
    } catch (const std::exception &error) {
        qWarning("The results of links no entry has any more could not be forgotten: %s", error.what());
    }
}

// The new addresses were found answering when the old ones were checked: kept as OK, now.
QList<StoredLinkHealth> answeringNow(const QStringList &urls)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<StoredLinkHealth> results;
    for (const QString &url : urls)
        results.append(StoredLinkHealth{url, StoredLinkClass::Ok, 200, QString(),
                                        QStringLiteral("The entry was moved to this address, which answers."), now});
    return results;
}

} // namespace

StoredLinkHealth storedResult(const LinkCheck &check)
{
    QString finalUrl = check.finalUrl;
    if (finalUrl.isEmpty() && !check.redirects.isEmpty())
        finalUrl = check.redirects.last().to;
    const QDateTime checkedAt = check.checkedAt.isValid() ? check.checkedAt : QDateTime::currentDateTimeUtc();
    return StoredLinkHealth{check.url, storedClassOf(check.health), check.status, finalUrl, check.reason, checkedAt};
}

QCoro::Task<JobReport> runLinkCheck(std::shared_ptr<LinkResults> results, LinkAccount account, QList<Entry> entries,
                                    bool all, std::shared_ptr<LinkChecker> checker, BulkProgress progress)
{
    const QList<Entry> selected = withoutRepeats(entries);
    QCoro::Task<> opening = results->prepare(account);
    co_await opening;
    QSet<QString> skipped;
    if (!all) {
        const QDateTime since = QDateTime::currentDateTimeUtc().addDays(-linkCheckFreshDays);
        QCoro::Task<QSet<QString>> reading = results->checkedSince(account, since);
        skipped = co_await reading;
    }
    checker->setChecked(keeping(results, account));
    // Progress counts links, as the report does: those skipped are done from the start.
    const QStringList urls = linksToCheck(selected, skipped);
    const int skippedLinks = int(linksOf(selected).size() - urls.size());
    checker->setProgress([progress = std::move(progress), skippedLinks](int done, int total) {
        progress(done + skippedLinks, total + skippedLinks);
    });
    // Which links have a result from before, for those the check leaves as they were.
    QCoro::Task<QHash<QString, StoredLinkHealth>> readingKept = results->resultsFor(account, urls);
    const QHash<QString, StoredLinkHealth> keptResults = co_await readingKept;
    QSet<QString> keptBefore;
    for (auto kept = keptResults.constBegin(); kept != keptResults.constEnd(); ++kept)
        keptBefore.insert(normaliseUrl(kept.key()));
    QCoro::Task<QList<LinkCheck>> checking = checker->run(urls);
    const QList<LinkCheck> checks = co_await checking;
    checker->setChecked({});
    checker->setProgress({});
    QCoro::Task<> writing = results->settle();
    co_await writing;
    co_return linkCheckReport(selected, skipped, checks, checker->runEnd(), checker->isCancelled(), keptBefore);
}

QCoro::Task<JobReport> runUseNewAddresses(std::shared_ptr<ApiRepository> repository,
                                          std::shared_ptr<LinkResults> results, LinkAccount account,
                                          QList<Entry> entries, std::optional<QList<Entry>> shown,
                                          std::shared_ptr<JobRunner> runner, BulkProgress progress)
{
    const QList<Entry> selected = withoutRepeats(entries);
    QStringList urls;
    for (const Entry &entry : selected)
        urls.append(entry.url);
    QCoro::Task<QHash<QString, StoredLinkHealth>> reading = results->resultsFor(account, urls);
    const QHash<QString, StoredLinkHealth> kept = co_await reading;
    // The server's list, not the one on screen: the address may be held by an entry not shown.
    QCoro::Task<QList<Entry>> listingAll = repository->getEntries();
    const QList<Entry> collection = co_await listingAll;
    const QList<Mend> mends = planMends(selected, kept, collection);

    const QList<JobItem> items = savesOf(repository, mends);
    progress(0, int(items.size()));
    runner->setProgress(progress);
    QCoro::Task<JobEnd> running = runner->run(items);
    const JobEnd end = co_await running;
    runner->setProgress({});
    MendOutcome outcome = mendReport(mends, runner->results(), end);
    if (outcome.newUrls.isEmpty())
        co_return std::move(outcome.report);

    try {
        QCoro::Task<> recording = results->record(account, answeringNow(outcome.newUrls));
        co_await recording;
    } catch (const std::exception &error) {
        qWarning("The new addresses could not be kept as answering: %s", error.what());
    }
    QCoro::Task<std::optional<QList<Entry>>> listing = collectionBesides(repository, shown, outcome.savedIds, end);
    std::optional<QList<Entry>> others = co_await listing;
    if (others) {
        // The saved entries hold their new addresses now.
        others->append(holding(outcome.newUrls));
        QCoro::Task<> forgetting = forgetQuietly(results, outcome.oldUrls, *others);
        co_await forgetting;
    }
    co_return std::move(outcome.report);
}

QCoro::Task<JobReport> runDeleteEntriesForgetting(std::shared_ptr<ApiRepository> repository,
                                                  std::shared_ptr<LinkResults> results, QList<Entry> entries,
                                                  std::optional<QList<Entry>> shown, std::shared_ptr<JobRunner> runner,
                                                  BulkProgress progress)
{
    QCoro::Task<JobReport> deleting = runDeleteEntries(repository, entries, std::move(runner), std::move(progress));
    JobReport report = co_await deleting;
    if (report.count(ReportOutcome::Done) == 0)
        co_return report;
    QSet<QString> selectedIds;
    QStringList urls;
    for (const Entry &entry : entries) {
        selectedIds.insert(entry.id);
        urls.append(entry.url);
    }
    QCoro::Task<std::optional<QList<Entry>>> listing = collectionBesides(repository, shown, selectedIds, report.end());
    std::optional<QList<Entry>> others = co_await listing;
    if (others) {
        // A selected entry that is still there keeps its link.
        QStringList stillThere;
        for (const ReportItem &item : report.notDone())
            stillThere.append(item.url);
        others->append(holding(stillThere));
        QCoro::Task<> forgetting = forgetQuietly(results, urls, *others);
        co_await forgetting;
    }
    co_return report;
}

} // namespace lorvan
