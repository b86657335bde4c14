/*
 * Sends user requests to the job container as events and mirrors the states that come back into
 * fields QML can read. Methods that begin a job go through start(), which refuses while one is
 * busy; options, the import's start, cancel and dismiss go straight to the container. States
 * return through the subscription, which holds back rapid progress, then through deliver() and
 * apply(). The kind is remembered here alone, since apply() never sets it.
 */
#include "BackgroundJob.h"

#include "ChosenFile.h"
#include "EntryFilterModel.h"
#include "QmlServices.h"
#include "bloc/jobs/JobBloc.h"
#include "jobs/JobReport.h"
#include "jobs/LinkHealthJobs.h"
#include "linkhealth/LinkHealth.h"
#include "registry/ServiceRegistry.h"

#include <QFileInfo>

#include <algorithm>

namespace lorvan {

BackgroundJob::BackgroundJob(std::shared_ptr<JobBloc> bloc, QObject *parent)
    : ContainerFace(parent)
    , m_bloc(std::move(bloc))
{
    // Fires once per held progress, so the latest count still shows when no further state follows.
    // The held value is emptied before it is delivered.
    m_progressTimer.setSingleShot(true);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] {
        if (m_pendingProgress)
            deliver(JobState(*std::exchange(m_pendingProgress, std::nullopt)));
    });
    // Applied without deliver(): the state found at construction is no news, so `delivered` stays
    // silent.
    apply(m_bloc->state());
    m_subscription = m_bloc->listen([this](const JobState &state) {
        const auto *running = std::get_if<JobStateRunning>(&state);
        // Only repeated progress within a step may wait. The first Running state, a new step, a
        // change of `cancelling` and the last item (done equal to total) pass at once. The
        // comparison is with the last state delivered, not with one being held.
        const bool sameStep = running && m_status == Running && running->step == m_running.step
            && running->cancelling == m_running.cancelling && running->done < running->total;
        // Progress 20 ms after the last delivery is held and the timer set for the remaining 30
        // ms. Another at 35 ms replaces the held one but leaves the timer alone; restarting it
        // each time could put off delivery for as long as progress keeps coming.
        if (sameStep && m_sinceProgress.isValid() && m_sinceProgress.elapsed() < progressIntervalMs) {
            m_pendingProgress = *running;
            if (!m_progressTimer.isActive())
                m_progressTimer.start(int(progressIntervalMs - m_sinceProgress.elapsed()));
            return;
        }
        // Held progress is older than this state. Left in place, the timer could deliver it after
        // the report and turn the status back to Running.
        m_pendingProgress.reset();
        m_progressTimer.stop();
        deliver(state);
    });
}

void BackgroundJob::deliver(const JobState &state)
{
    if (std::holds_alternative<JobStateRunning>(state))
        m_sinceProgress.start();
    // The fields change and stateChanged goes out first, so a handler of `delivered` reads the new
    // values.
    apply(state);
    emit delivered(m_status);
}

BackgroundJob *BackgroundJob::create(QQmlEngine *, QJSEngine *)
{
    return new BackgroundJob(QmlServices::registry().get<JobBloc>());
}

QString BackgroundJob::fileName() const
{
    return m_source;
}

QString BackgroundJob::progressText() const
{
    return QStringLiteral("%1 of %2").arg(groupedCount(m_running.done), groupedCount(m_running.total));
}

QString BackgroundJob::titleOf(Kind kind)
{
    switch (kind) {
    case Unnamed:
        return {};
    case Import:
        return QStringLiteral("Import");
    case Export:
        return QStringLiteral("Export");
    case AddTags:
        return QStringLiteral("Add tags");
    case RemoveTags:
        return QStringLiteral("Remove tags");
    case DeleteEntries:
        return QStringLiteral("Delete entries");
    case DeleteTags:
        return QStringLiteral("Delete tags");
    case MergeTags:
        return QStringLiteral("Merge tags");
    case CheckLinks:
        return QStringLiteral("Check links");
    case UseNewAddresses:
        return QStringLiteral("Use the new addresses");
    }
    // Each Kind returns above. A new one needs its own case, since reaching this point is
    // undefined behaviour.
    Q_UNREACHABLE();
}

QString BackgroundJob::busyReason() const
{
    if (!isBusy())
        return {};
    // A job sent to the container by another part of the program has no name here.
    return (m_kind == Unnamed ? QStringLiteral("Another job") : title()) + QStringLiteral(" is under way");
}

// For example, DeleteEntries asked for while tags are being added gives "Delete entries did not
// start: Add tags is under way."
QString BackgroundJob::refusalOf(Kind kind) const
{
    if (!isBusy())
        return {};
    return QStringLiteral("%1 did not start: %2.").arg(titleOf(kind), busyReason());
}

template<class Event> void BackgroundJob::start(Kind kind, const QString &path, Event event)
{
    // The container runs one job at a time and ignores a second; so does the name.
    if (isBusy()) {
        emit refused(refusalOf(kind));
        return;
    }
    // Set before the event is sent, so a state that answers it finds the new name. A refused job
    // returns earlier and leaves the running job's name alone. An empty path gives an empty file
    // name.
    m_kind = kind;
    m_path = path;
    m_source = QFileInfo(path).fileName();
    m_bloc->add(std::move(event));
}

void BackgroundJob::importFile(const QUrl &file)
{
    const QString path = file.toLocalFile();
    start(Import, path, JobEventReadImportFile{path, {}});
}

void BackgroundJob::importProfile(const BrowserProfileValue &profile)
{
    start(Import, profile.profile().folder, JobEventReadImportProfile{profile.profile(), {}});
}

void BackgroundJob::addTags(const QList<Entry> &entries, const QList<Tag> &tags)
{
    start(AddTags, QString(), JobEventAddTags{entries, tags});
}

void BackgroundJob::removeTags(const QList<Entry> &entries, const QList<Tag> &tags)
{
    start(RemoveTags, QString(), JobEventRemoveTags{entries, tags});
}

void BackgroundJob::deleteEntries(const QList<Entry> &entries)
{
    start(DeleteEntries, QString(), JobEventDeleteEntries{entries});
}

void BackgroundJob::checkLinks(const QList<Entry> &entries, bool all)
{
    start(CheckLinks, QString(), JobEventCheckLinks{entries, all});
}

void BackgroundJob::checkLinksOf(EntryFilterModel *entries, bool shownOnly, bool all)
{
    if (entries)
        checkLinks(shownOnly ? entries->shownEntries() : entries->entries(), all);
}

QVariantMap BackgroundJob::checkScopeOf(EntryFilterModel *entries, bool shownOnly, bool all) const
{
    // These defaults are the answer while link health is not yet there: -1 links means unknown, as
    // opposed to 0 for nothing to check.
    const LinkCheckOptions limits;
    QVariantMap scope{{QStringLiteral("links"), -1},
                      {QStringLiteral("skipped"), 0},
                      {QStringLiteral("minutes"), 0},
                      {QStringLiteral("inAll"), limits.inAll},
                      {QStringLiteral("perHost"), limits.perHost}};
    if (!entries || !entries->hasLinkHealth())
        return scope;
    const QDateTime skipSince = all ? QDateTime() : QDateTime::currentDateTimeUtc().addDays(-linkCheckFreshDays);
    const LinkHealthIndex::CheckScope checked
        = entries->linkHealth().checkScopeOf(shownOnly ? &entries->shownRows() : nullptr, skipSince);
    // Rounds of requests that each may wait out the whole time allowed to one.
    const auto rounds = [](int links, int atOnce) { return (links + atOnce - 1) / atOnce; };
    // The slower of two limits decides. With 10 links at once and 2 per host, 25 links need 3
    // rounds, but 9 of them on one host need 5, so 5 rounds of the full request timeout count.
    const qint64 longest = std::max(rounds(checked.links, limits.inAll), rounds(checked.busiestHost, limits.perHost))
        * qint64(limits.requestTimeout.count());
    scope[QStringLiteral("links")] = checked.links;
    scope[QStringLiteral("skipped")] = checked.skipped;
    // Rounded up to whole minutes: 60000 ms gives 1, 60001 ms gives 2, and no links give 0.
    scope[QStringLiteral("minutes")] = int((longest + 59999) / 60000);
    return scope;
}

void BackgroundJob::useNewAddresses(const QList<Entry> &entries)
{
    start(UseNewAddresses, QString(), JobEventUseNewAddresses{entries});
}

void BackgroundJob::deleteTags(const QList<Tag> &tags)
{
    start(DeleteTags, QString(), JobEventDeleteTags{tags});
}

void BackgroundJob::mergeTags(const Tag &from, const Tag &into)
{
    start(MergeTags, QString(), JobEventMergeTags{from, into});
}

void BackgroundJob::setImportOptions(bool folderNamesAsTags, bool dropFragments)
{
    m_bloc->add(JobEventChangeImportOptions{ImportOptions{folderNamesAsTags, dropFragments}});
}

// Bypasses start(), because this continues the import whose preview is showing; its kind and file
// name stay as they are.
void BackgroundJob::startImport()
{
    m_bloc->add(JobEventStartImport{});
}

void BackgroundJob::exportTo(const QUrl &file, Format format)
{
    exportEntries(file, format, std::nullopt);
}

void BackgroundJob::exportShownTo(const QUrl &file, Format format, EntryFilterModel *shown)
{
    if (!shown)
        return;
    // Taken now: the filter may change while the file is written.
    QList<Entry> entries;
    entries.reserve(shown->count());
    for (int row = 0; row < shown->count(); ++row)
        entries.append(shown->entryAt(row));
    // A filter that shows nothing passes an empty list, which differs from the nullopt of
    // exportTo: the one means no entries, the other the whole collection.
    exportEntries(file, format, std::move(entries));
}

void BackgroundJob::exportPickedTo(const QUrl &file, Format format, const QList<Entry> &entries)
{
    exportEntries(file, format, entries);
}

void BackgroundJob::exportEntries(const QUrl &file, Format format, std::optional<QList<Entry>> entries)
{
    const QString path = file.toLocalFile();
    const BookmarkFormat written = format == LorvanJson ? BookmarkFormat::LorvanJson : BookmarkFormat::Netscape;
    start(Export, path, JobEventExport{path, written, std::move(entries)});
}

void BackgroundJob::cancel()
{
    m_bloc->add(JobEventCancel{});
}

void BackgroundJob::dismiss()
{
    m_bloc->add(JobEventDismiss{});
}

// Each state overwrites only its own fields and the others keep their last values, so the final
// counts remain readable after Running ends. Running brings no file name, so the one from the
// start or the preview stays. stateChanged goes out once, after all fields are set.
void BackgroundJob::apply(const JobState &state)
{
    if (const auto *reading = std::get_if<JobStateReading>(&state)) {
        m_status = Reading;
        m_path = reading->path;
        m_source = reading->source;
    } else if (const auto *preview = std::get_if<JobStatePreview>(&state)) {
        m_status = Preview;
        m_path = preview->path;
        m_source = preview->source;
        m_preview = ImportPreviewValue(preview->plan, preview->options, preview->details);
    } else if (const auto *running = std::get_if<JobStateRunning>(&state)) {
        m_status = Running;
        m_running = *running;
    } else if (const auto *report = std::get_if<JobStateReport>(&state)) {
        m_status = Finished;
        m_report = JobReportValue(report->report);
    } else if (const auto *exported = std::get_if<JobStateExported>(&state)) {
        m_status = Exported;
        m_path = exported->path;
        m_source = ChosenFile::shownPath(QUrl::fromLocalFile(m_path));
        m_exportedCount = exported->count;
    } else if (const auto *failure = std::get_if<JobStateFailed>(&state)) {
        m_status = Failed;
        m_error = failure->error;
    } else {
        m_status = Idle;
    }
    emit stateChanged();
}

} // namespace lorvan
