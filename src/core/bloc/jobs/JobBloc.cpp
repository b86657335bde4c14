/*
 * Turns job events into a sequence of job states, with the current state deciding which handlers
 * may act. A handler that starts a job first checks isBusy, takes a new number from m_jobs and
 * shows a reading or running state. It then awaits its work and ends in a preview, a report, an
 * exported file or a failure. Other handlers can run while one is suspended, so pointers into the
 * state are not used across a co_await, and job numbers tell an old preview from its replacement.
 * Jobs that send requests or check links share m_runner, set by startRunner before the running
 * state appears and released at their end.
 */
#include "bloc/jobs/JobBloc.h"

#include "bloc/CaughtError.h"
#include "bloc/authentication/AuthenticationBloc.h"
#include "bloc/entries/EntriesBloc.h"
#include "bloc/tags/TagBloc.h"
#include "jobs/FailureKind.h"
#include "jobs/ImportJob.h"
#include "jobs/LinkHealthJobs.h"
#include "linkhealth/LinkChecker.h"
#include "repository/OffThread.h"
#include "jobs/TagMergeJob.h"
#include "repository/ApiRepository.h"
#include "transfer/BookmarkFileReader.h"
#include "transfer/BookmarkFileWriter.h"

#include <QFileInfo>
#include <QPointer>

namespace lorvan {

JobBloc::JobBloc(std::shared_ptr<ApiRepository> repository, std::shared_ptr<AuthenticationBloc> authentication,
                 std::shared_ptr<EntriesBloc> entries, std::shared_ptr<TagBloc> tags, JobRunnerOptions runnerOptions,
                 std::shared_ptr<LinkResults> linkResults, LinkCheckOptions checkOptions)
    : Bloc(QStringLiteral("JobBloc"), JobStateIdle{})
    , m_repository(std::move(repository))
    , m_authentication(std::move(authentication))
    , m_entries(std::move(entries))
    , m_tags(std::move(tags))
    , m_runnerOptions(runnerOptions)
    , m_linkResults(std::move(linkResults))
    , m_checkOptions(checkOptions)
{
    on(&JobBloc::onReadImportFile);
    on(&JobBloc::onReadImportProfile);
    on(&JobBloc::onChangeImportOptions);
    on(&JobBloc::onStartImport);
    on(&JobBloc::onMergeTags);
    on(&JobBloc::onCancel);
    on(&JobBloc::onExport);
    on(&JobBloc::onAddTags);
    on(&JobBloc::onRemoveTags);
    on(&JobBloc::onDeleteEntries);
    on(&JobBloc::onDeleteTags);
    on(&JobBloc::onCheckLinks);
    on(&JobBloc::onUseNewAddresses);
    on(&JobBloc::onDismiss);
    // Counted when asked for, not when the state says so: the state follows only once the
    // store has forgotten the token, and a stopped job may end before that.
    connect(m_authentication.get(), &BlocBase::eventAdded, this, [this](const QString &event) {
        if (event == QLatin1String(AuthenticationBlocEventLogout::className))
            ++m_signOuts;
        // What a finished job showed belongs to the account that ran it: neither the sign-in
        // page nor the next account shows it. A job stopped by signing out, or by the session
        // it met expired, still reports, until the next sign-in.
        const bool signingOut = event == QLatin1String(AuthenticationBlocEventLogout::className);
        if ((signingOut && !m_endingSession) || event == QLatin1String(AuthenticationBlocEventLogin::className))
            add(JobEventDismiss{});
    });
}

void JobBloc::signOutAtJobsEnd()
{
    // The flag is up only for the duration of add(), so the eventAdded handler connected in the
    // constructor sees it while it runs inside that call. That handler then counts the sign-out
    // but adds no dismissal, and the report or failure just shown stays.
    m_endingSession = true;
    m_authentication->add(AuthenticationBlocEventLogout{});
    m_endingSession = false;
}

bool JobBloc::isBusy() const
{
    // A preview, a report, a failure and a finished export do not count as busy, so a new job may
    // replace them without a dismissal first.
    return std::holds_alternative<JobStateReading>(state()) || std::holds_alternative<JobStateRunning>(state());
}

void JobBloc::failCaught(quint64 job)
{
    // A 401 on any call (not only on the tag list) means the session is over.
    const bool expired = classifyFailure(std::current_exception()).kind == FailureKind::SessionExpired;
    // The failure is shown before the sign-out is asked for, so the user can still read why the
    // session ended. The error text comes from the exception being handled, so this must run
    // before the catch block is left.
    fail(job, caughtErrorText());
    if (expired)
        signOutAtJobsEnd();
}

void JobBloc::fail(quint64 job, const QString &error)
{
    // The kept lists serve only a preview, which the failed state replaces. m_runner is not
    // touched here: a caller that started a runner releases it before failing the job.
    m_links.clear();
    m_collection.clear();
    m_collectionTags.clear();
    emitState(JobStateFailed{job, error});
}

QCoro::Task<> JobBloc::onReadImportFile(JobEventReadImportFile event)
{
    // The path is copied into the closure, so the thread pool works on its own value and not on
    // the event.
    const QString path = event.path;
    co_await readForImport(
        path, QFileInfo(path).fileName(), ImportSource::File, [path] { return readBookmarkFile(path); }, event.options);
}

QCoro::Task<> JobBloc::onReadImportProfile(JobEventReadImportProfile event)
{
    const BrowserProfile profile = event.profile;
    const QString source = profile.browser + QStringLiteral(" · ") + profile.name;
    co_await readForImport(
        profile.folder, source, ImportSource::BrowserProfile, [profile] { return readBrowserBookmarks(profile); },
        event.options);
}

QCoro::Task<> JobBloc::readForImport(QString path, QString source, ImportSource kind,
                                     std::function<BookmarkFile()> read, ImportOptions options)
{
    // One job at a time: a second file while one is read or sent waits for the user.
    if (isBusy())
        co_return;
    // Numbers start at 1, so the initial m_abandonedJob of 0 matches no job.
    const quint64 job = ++m_jobs;
    emitState(JobStateReading{job, path, source});
    try {
        // g++ 12 frees a capturing lambda twice when it shares an expression with co_await.
        auto reading = runOffThread(std::move(read));
        BookmarkFile file = co_await whileAlive(std::move(reading));
        QList<Entry> collection = co_await whileAlive(m_repository->getEntries());
        QList<Tag> tags = co_await whileAlive(m_repository->getTags());
        // A copy, because the closure needs the links for planning while file.links is still to be
        // moved into m_links below. QList shares its data between copies, so this costs little.
        const QList<BookmarkLink> links = file.links;
        auto planning = runOffThread(
            [links, collection, tags, options, kind] { return planImport(links, collection, tags, options, kind); });
        ImportPlan plan = co_await whileAlive(std::move(planning));
        // Cancel does not interrupt the reading; it only records the job's number. The number is
        // compared here, after the last await, so a cancelled read drops its plan and goes to idle
        // without having stored anything in the members.
        if (m_abandonedJob == job) {
            emitState(JobStateIdle{});
            co_return;
        }
        m_links = std::move(file.links);
        m_importSource = kind;
        m_collection = std::move(collection);
        m_collectionTags = std::move(tags);
        // Equal to the options of the preview shown next, so starting the import right away uses
        // its plan without planning again.
        m_requestedOptions = options;
        emitState(JobStatePreview{job, path, source, file.format, file.details, options, std::move(plan)});
    } catch (...) {
        failCaught(job);
    }
}

QCoro::Task<> JobBloc::onChangeImportOptions(JobEventChangeImportOptions event)
{
    const auto *preview = std::get_if<JobStatePreview>(&state());
    if (!preview || m_importStarting)
        co_return;
    // Recorded even when the preview already has these options. Say it shows A, the user picks B
    // and then A again before B's plan arrives: the request is back to A, so B's plan fails the
    // comparison below and the preview stays as it is.
    m_requestedOptions = event.options;
    if (preview->options == event.options)
        co_return;
    // A copy, since the pointer into the state may no longer be valid after the await.
    JobStatePreview changed = *preview;
    changed.plan = co_await whileAlive(planAgain(event.options));
    // The user may have started, left or replaced the preview meanwhile, or chosen again.
    const auto *current = std::get_if<JobStatePreview>(&state());
    // The job number catches a preview of another file that took this one's place. The comparison
    // of options lets just the plan of the latest choice through, whatever order the plans arrive
    // in.
    if (!current || current->job != changed.job || m_importStarting || !(m_requestedOptions == event.options))
        co_return;
    changed.options = event.options;
    emitState(std::move(changed));
}

QCoro::Task<ImportPlan> JobBloc::planAgain(ImportOptions options)
{
    // Local copies go into the closure, so the worker thread does not read members that the
    // container may clear or replace in the meantime.
    const QList<BookmarkLink> links = m_links;
    const QList<Entry> collection = m_collection;
    const QList<Tag> tags = m_collectionTags;
    const ImportSource kind = m_importSource;
    auto planning = runOffThread(
        [links, collection, tags, options, kind] { return planImport(links, collection, tags, options, kind); });
    co_return co_await std::move(planning);
}

QCoro::Task<> JobBloc::onStartImport(JobEventStartImport)
{
    const auto *preview = std::get_if<JobStatePreview>(&state());
    if (!preview || m_importStarting)
        co_return;
    // The number and the plan are copied out now, because the preview may be gone after the await
    // below.
    const quint64 job = preview->job;
    ImportPlan plan = preview->plan;
    if (!(preview->options == m_requestedOptions)) {
        // Import was pressed before the plan of the options chosen last arrived: it is what
        // the user asked for, so it is made first.
        m_importStarting = true;
        // While m_importStarting is set, a further change of options or a second start returns
        // early. The options planned here therefore stay the ones last requested.
        plan = co_await whileAlive(planAgain(m_requestedOptions));
        m_importStarting = false;
        // The preview may have been left, or replaced by one with another job number, while the
        // plan was made. In both cases nothing is sent.
        const auto *current = std::get_if<JobStatePreview>(&state());
        if (!current || current->job != job)
            co_return;
    }
    // Copied before the members are cleared: the import still needs the tags that existed when the
    // file was read.
    QList<Tag> tags = m_collectionTags;
    m_links.clear();
    m_collection.clear();
    m_collectionTags.clear();

    // The runner exists before the running state is shown, so a Cancel answering that state finds
    // something to stop.
    const std::shared_ptr<JobRunner> runner = startRunner();
    emitState(JobStateRunning{job, QStringLiteral("Creating tags"), 0, int(plan.tagsToCreate.size()), false});
    auto importing = runImport(m_repository, std::move(plan), std::move(tags), runner, progressOf(job, runner));
    ImportResult result = co_await whileAlive(std::move(importing));
    // Worked out before the report is moved away. A created tag counts even if no entry was saved,
    // since the list of tags has then changed.
    const bool changed = result.tagsCreated > 0 || result.report.count(ReportOutcome::Done) > 0;
    endJob(job, runner, std::move(result.report), changed ? Reload::EntriesAndTags : Reload::Nothing);
}

QCoro::Task<> JobBloc::onMergeTags(JobEventMergeTags event)
{
    // Merging a tag into itself is refused here, before a job number is used up.
    if (isBusy() || event.from == event.into)
        co_return;
    const quint64 job = ++m_jobs;
    const std::shared_ptr<JobRunner> runner = startRunner();
    emitState(JobStateRunning{job, QStringLiteral("Reading the entries"), 0, 1, false});
    QList<Entry> collection;
    try {
        // The collection as the server holds it now: the list on screen may be older, and a
        // second run must see what the first one saved.
        collection = co_await whileAlive(m_repository->getEntries());
    } catch (...) {
        // Released only if it is still this job's own runner, so that a later job's runner would
        // not be dropped.
        if (m_runner == runner)
            m_runner.reset();
        failCaught(job);
        co_return;
    }
    // A Cancel during the read has only marked the runner. The check comes before the merge
    // starts, so the job ends with an empty cancelled report and no reload.
    if (runner->isCancelled()) {
        JobReport nothingSent;
        nothingSent.setEnd(JobEnd::Cancelled);
        endJob(job, runner, std::move(nothingSent), Reload::Nothing);
        co_return;
    }
    auto merging
        = runTagMerge(m_repository, std::move(collection), event.from, event.into, runner, progressOf(job, runner));
    TagMergeResult result = co_await whileAlive(std::move(merging));
    // The deletion is counted separately: a merge may remove the tag without any entry having been
    // saved.
    const bool changed = result.tagDeleted || result.report.count(ReportOutcome::Done) > 0;
    endJob(job, runner, std::move(result.report), changed ? Reload::EntriesAndTags : Reload::Nothing);
}

std::shared_ptr<JobRunner> JobBloc::startRunner()
{
    m_runner = std::make_shared<JobRunner>(m_runnerOptions);
    // endJob compares this snapshot with the current count. With 2 sign-outs at the start and 3 at
    // the end, the session of this job is gone and nothing is reloaded.
    m_signOutsAtJobStart = m_signOuts;
    return m_runner;
}

StepProgress JobBloc::progressOf(quint64 job, const std::shared_ptr<JobRunner> &runner)
{
    QPointer<JobBloc> self(this);
    // The runner keeps this function: a weak reference back to it, so neither keeps the other.
    std::weak_ptr<JobRunner> weakRunner = runner;
    return [self, job, weakRunner](const QString &step, int done, int total) {
        const auto running = weakRunner.lock();
        // The cancelled flag is read again at each step. Progress that arrives after a Cancel
        // therefore keeps the state marked as cancelling.
        if (self && running)
            self->emitState(JobStateRunning{job, step, done, total, running->isCancelled()});
    };
}

void JobBloc::endJob(quint64 job, const std::shared_ptr<JobRunner> &runner, JobReport report, Reload reload)
{
    if (m_runner == runner)
        m_runner.reset();
    // Read before the report is moved into the state below.
    const JobEnd end = report.end();
    // Signed out meanwhile (by the user, or by another container on an expired session): the
    // lists are not reloaded without a session.
    const bool signedOut = m_signOuts != m_signOutsAtJobStart;
    emitState(JobStateReport{job, std::move(report)});
    // The sign-out is skipped if one was already asked for during the job, as a second one could
    // hit a session begun since.
    if (end == JobEnd::SessionExpired) {
        if (!signedOut)
            signOutAtJobsEnd();
    } else if (reload != Reload::Nothing && !signedOut) {
        m_entries->add(EntriesEventRefresh{});
        if (reload == Reload::EntriesAndTags)
            m_tags->add(TagEventRefresh{});
    }
}

QCoro::Task<> JobBloc::onCancel(JobEventCancel)
{
    if (auto *running = std::get_if<JobStateRunning>(&state())) {
        // An export has no runner, so a Cancel during one leaves it to finish.
        if (m_runner) {
            m_runner->cancel();
            // A check of links has two parts to stop: the runner and the checker that works with
            // it.
            if (m_checker)
                m_checker->cancel();
            JobStateRunning cancelling = *running;
            cancelling.cancelling = true;
            emitState(std::move(cancelling));
        }
    } else if (auto *reading = std::get_if<JobStateReading>(&state())) {
        // The state stays at reading, and the container busy, until readForImport reaches its
        // comparison with this number.
        m_abandonedJob = reading->job;
    } else if (std::holds_alternative<JobStatePreview>(state())) {
        m_links.clear();
        m_collection.clear();
        m_collectionTags.clear();
        emitState(JobStateIdle{});
    }
    co_return;
}

QCoro::Task<> JobBloc::onExport(JobEventExport event)
{
    if (isBusy())
        co_return;
    const quint64 job = ++m_jobs;
    const QString step = QStringLiteral("Writing the file");
    emitState(JobStateRunning{job, step, 0, 1, false});
    try {
        QList<Entry> entries;
        // A given but empty list is not the same as none: it writes a file without entries, while
        // no list at all fetches the whole collection.
        if (event.entries)
            entries = std::move(*event.entries);
        else
            entries = co_await whileAlive(m_repository->getEntries());
        const QString path = event.path;
        const BookmarkFormat format = event.format;
        const int count = int(entries.size());
        auto writing = runOffThread([path, format, entries] {
            writeBookmarkFile(path, format, exportedEntries(entries));
            return true;
        });
        co_await whileAlive(std::move(writing));
        emitState(JobStateExported{job, path, count});
    } catch (...) {
        failCaught(job);
    }
}

QCoro::Task<> JobBloc::runBulk(QString step, BulkStart start, Reload whenChanged)
{
    // One job at a time. A preview still waiting for the user is left, as a new file would
    // replace it.
    if (isBusy())
        co_return;
    m_links.clear();
    m_collection.clear();
    m_collectionTags.clear();
    const quint64 job = ++m_jobs;
    const std::shared_ptr<JobRunner> runner = startRunner();
    // Binds the step's name, so the bulk job reports only its counts and the state still gets a
    // full step. Until the first report, the state shows 0 of 0.
    auto progress
        = [stepProgress = progressOf(job, runner), step](int done, int total) { stepProgress(step, done, total); };
    emitState(JobStateRunning{job, step, 0, 0, false});
    QCoro::Task<JobReport> running = start(runner, progress);
    JobReport report = co_await whileAlive(std::move(running));
    const bool changed = report.count(ReportOutcome::Done) > 0;
    endJob(job, runner, std::move(report), changed ? whenChanged : Reload::Nothing);
}

QCoro::Task<> JobBloc::runTagging(TaggingRun run, QList<Entry> entries, QList<Tag> tags)
{
    auto start = [run, repository = m_repository, entries = std::move(entries),
                  tags = std::move(tags)](std::shared_ptr<JobRunner> runner, BulkProgress progress) {
        // The captured lists are passed by value, so the task started here owns its arguments.
        return run(repository, entries, tags, std::move(runner), std::move(progress));
    };
    // Entries carry their tags: the list of tags itself is the same afterwards.
    return runBulk(QStringLiteral("Saving entries"), std::move(start), Reload::Entries);
}

QCoro::Task<> JobBloc::onAddTags(JobEventAddTags event)
{
    // Not a coroutine itself: the lists are moved into the closure that runBulk holds, so the
    // returned task does not refer back to the event.
    return runTagging(&runAddTags, std::move(event.entries), std::move(event.tags));
}

QCoro::Task<> JobBloc::onRemoveTags(JobEventRemoveTags event)
{
    return runTagging(&runRemoveTags, std::move(event.entries), std::move(event.tags));
}

QCoro::Task<> JobBloc::onDeleteEntries(JobEventDeleteEntries event)
{
    auto repository = m_repository;
    if (m_linkResults) {
        // The results of links no entry has any more are forgotten.
        auto start = [repository, results = m_linkResults, entries = std::move(event.entries),
                      shown = shownEntries()](std::shared_ptr<JobRunner> runner, BulkProgress progress) {
            return runDeleteEntriesForgetting(repository, results, entries, shown, std::move(runner),
                                              std::move(progress));
        };
        return runBulk(QStringLiteral("Deleting entries"), std::move(start), Reload::Entries);
    }
    auto start
        = [repository, entries = std::move(event.entries)](std::shared_ptr<JobRunner> runner, BulkProgress progress) {
              return runDeleteEntries(repository, entries, std::move(runner), std::move(progress));
          };
    return runBulk(QStringLiteral("Deleting entries"), std::move(start), Reload::Entries);
}

QCoro::Task<> JobBloc::onDeleteTags(JobEventDeleteTags event)
{
    auto repository = m_repository;
    auto start = [repository, tags = std::move(event.tags)](std::shared_ptr<JobRunner> runner, BulkProgress progress) {
        return runDeleteTags(repository, tags, std::move(runner), std::move(progress));
    };
    // The server takes a deleted tag off its entries: both lists are reloaded.
    return runBulk(QStringLiteral("Deleting tags"), std::move(start), Reload::EntriesAndTags);
}

std::optional<QList<Entry>> JobBloc::shownEntries() const
{
    // Empty when the list is still loading or has failed, which differs from a loaded list with no
    // entries.
    if (const auto *data = std::get_if<EntriesStateData>(&m_entries->state()))
        return data->entries;
    return std::nullopt;
}

namespace {

BulkProgress stepProgress(StepProgress progress, QString step)
{
    return
        [progress = std::move(progress), step = std::move(step)](int done, int total) { progress(step, done, total); };
}

} // namespace

// On success the job is left running, with its runner in m_runner for the caller to pick up and
// end. On failure the runner is released and the job already shown as failed, so the caller just
// returns.
QCoro::Task<std::optional<std::pair<quint64, LinkAccount>>> JobBloc::startLinkJob(QString step)
{
    if (isBusy() || !m_linkResults)
        co_return std::nullopt;
    m_links.clear();
    m_collection.clear();
    m_collectionTags.clear();
    const quint64 job = ++m_jobs;
    const std::shared_ptr<JobRunner> runner = startRunner();
    emitState(JobStateRunning{job, step, 0, 0, false});
    std::optional<LinkAccount> account;
    try {
        account = co_await whileAlive(m_linkResults->follow());
    } catch (...) {
        if (m_runner == runner)
            m_runner.reset();
        failCaught(job);
        co_return std::nullopt;
    }
    if (!account) {
        if (m_runner == runner)
            m_runner.reset();
        fail(job, QStringLiteral("You are signed out. Sign in again and repeat the job."));
        co_return std::nullopt;
    }
    co_return std::make_pair(job, *account);
}

QCoro::Task<> JobBloc::onCheckLinks(JobEventCheckLinks event)
{
    // startLinkJob makes the same check, but too late for this handler: m_checker would by then
    // have been overwritten, and a check under way could no longer be cancelled through it.
    if (isBusy() || !m_linkResults)
        co_return;
    const QString step = QStringLiteral("Checking links");
    // Made first, so that a Cancel while the job starts reaches it.
    const auto checker = std::make_shared<LinkChecker>(m_checkOptions);
    m_checker = checker;
    QCoro::Task<std::optional<std::pair<quint64, LinkAccount>>> starting = startLinkJob(step);
    const std::optional<std::pair<quint64, LinkAccount>> started = co_await starting;
    if (started) {
        const quint64 job = started->first;
        // Still the runner made by startLinkJob, because the running state has kept other jobs
        // from starting.
        const std::shared_ptr<JobRunner> runner = m_runner;
        try {
            auto checking = runLinkCheck(m_linkResults, started->second, std::move(event.entries), event.all, checker,
                                         stepProgress(progressOf(job, runner), step));
            JobReport report = co_await whileAlive(std::move(checking));
            // Nothing changed on the server: nothing to reload.
            endJob(job, runner, std::move(report), Reload::Nothing);
        } catch (...) {
            if (m_runner == runner)
                m_runner.reset();
            failCaught(job);
        }
    }
    // Reached after a report, a failure or a job that did not start, so the checker is released in
    // each case.
    if (m_checker == checker)
        m_checker.reset();
}

QCoro::Task<> JobBloc::onUseNewAddresses(JobEventUseNewAddresses event)
{
    if (isBusy() || !m_linkResults)
        co_return;
    const QString step = QStringLiteral("Saving entries");
    // Taken before the first await, so it holds the list as it was when the user asked.
    const std::optional<QList<Entry>> shown = shownEntries();
    QCoro::Task<std::optional<std::pair<quint64, LinkAccount>>> starting = startLinkJob(step);
    const std::optional<std::pair<quint64, LinkAccount>> started = co_await starting;
    if (!started)
        co_return;
    const quint64 job = started->first;
    const std::shared_ptr<JobRunner> runner = m_runner;
    try {
        auto mending = runUseNewAddresses(m_repository, m_linkResults, started->second, std::move(event.entries), shown,
                                          runner, stepProgress(progressOf(job, runner), step));
        JobReport report = co_await whileAlive(std::move(mending));
        const bool changed = report.count(ReportOutcome::Done) > 0;
        endJob(job, runner, std::move(report), changed ? Reload::Entries : Reload::Nothing);
    } catch (...) {
        if (m_runner == runner)
            m_runner.reset();
        failCaught(job);
    }
}

QCoro::Task<> JobBloc::onDismiss(JobEventDismiss)
{
    // Ignored during a job, which is why one stopped by signing out can still show its report.
    // Otherwise the preview's lists are dropped along with the state.
    if (!isBusy()) {
        m_links.clear();
        m_collection.clear();
        m_collectionTags.clear();
        emitState(JobStateIdle{});
    }
    co_return;
}

} // namespace lorvan
