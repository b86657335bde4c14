#pragma once

#include "bloc/Bloc.h"
#include "bloc/jobs/JobEvent.h"
#include "bloc/jobs/JobState.h"
#include "domain/Entry.h"
#include "jobs/BulkJob.h"
#include "jobs/ImportJob.h"
#include "jobs/JobRunner.h"
#include "jobs/LinkResults.h"
#include "linkhealth/LinkHealth.h"
#include "transfer/BookmarkFileReader.h"
#include "transfer/BookmarkLink.h"

#include <memory>

namespace lorvan {

class ApiRepository;
class AuthenticationBloc;
class EntriesBloc;
class TagBloc;
class LinkChecker;

// Owns one job at a time (an import with its preview, an export, a change to the user's
// selection: tags added or removed, entries or tags deleted, or a merge of two tags), its
// progress and its report. Files are read, planned and written on Qt's thread pool; requests go out a few at
// a time through the job runner. When a job has changed anything, the entries and the tags
// are each reloaded once, by events to their containers; an expired session signs the user out.
// Links are checked from this machine and their results kept in `linkResults` (when given):
// a check changes nothing on the server and reloads nothing.
class JobBloc : public Bloc<JobEvent, JobState> {
public:
    JobBloc(std::shared_ptr<ApiRepository> repository, std::shared_ptr<AuthenticationBloc> authentication,
            std::shared_ptr<EntriesBloc> entries, std::shared_ptr<TagBloc> tags, JobRunnerOptions runnerOptions = {},
            std::shared_ptr<LinkResults> linkResults = nullptr, LinkCheckOptions checkOptions = {});

    // A file is being read, or a job's requests sent or its file written: the container starts
    // no other job, and closing the window or signing out asks first.
    bool isBusy() const;

private:
    QCoro::Task<> onReadImportFile(JobEventReadImportFile event);
    QCoro::Task<> onReadImportProfile(JobEventReadImportProfile event);
    // Reads the links on the thread pool, plans them against the collection and shows the preview.
    QCoro::Task<> readForImport(QString path, QString source, ImportSource kind, std::function<BookmarkFile()> read,
                                ImportOptions options);
    QCoro::Task<> onChangeImportOptions(JobEventChangeImportOptions event);
    QCoro::Task<> onStartImport(JobEventStartImport event);
    // The preview's links planned again, on the thread pool, with other options.
    QCoro::Task<ImportPlan> planAgain(ImportOptions options);
    QCoro::Task<> onMergeTags(JobEventMergeTags event);
    QCoro::Task<> onCancel(JobEventCancel event);
    QCoro::Task<> onExport(JobEventExport event);
    QCoro::Task<> onAddTags(JobEventAddTags event);
    QCoro::Task<> onRemoveTags(JobEventRemoveTags event);
    QCoro::Task<> onDeleteEntries(JobEventDeleteEntries event);
    QCoro::Task<> onDeleteTags(JobEventDeleteTags event);
    QCoro::Task<> onCheckLinks(JobEventCheckLinks event);
    QCoro::Task<> onUseNewAddresses(JobEventUseNewAddresses event);
    QCoro::Task<> onDismiss(JobEventDismiss event);

    // The entries as the list on screen holds them, when it holds any.
    std::optional<QList<Entry>> shownEntries() const;
    // Starts a job over the results of the account signed in: its number and the account,
    // or nothing when it cannot start (the job has then failed, or another one is running).
    QCoro::Task<std::optional<std::pair<quint64, LinkAccount>>> startLinkJob(QString step);

    // The lists a job that changed anything reloads, once each, at its end.
    enum class Reload { Nothing, Entries, EntriesAndTags };

    using BulkStart = std::function<QCoro::Task<JobReport>(std::shared_ptr<JobRunner>, BulkProgress)>;
    // Runs one job over a selection and ends it as every job ends (see endJob), reloading
    // `whenChanged` if anything was done.
    QCoro::Task<> runBulk(QString step, BulkStart start, Reload whenChanged);
    using TaggingRun = QCoro::Task<JobReport> (*)(std::shared_ptr<ApiRepository>, QList<Entry>, QList<Tag>,
                                                  std::shared_ptr<JobRunner>, BulkProgress);
    QCoro::Task<> runTagging(TaggingRun run, QList<Entry> entries, QList<Tag> tags);

    // A runner for a new job, and the progress function that shows its steps as that job's.
    std::shared_ptr<JobRunner> startRunner();
    StepProgress progressOf(quint64 job, const std::shared_ptr<JobRunner> &runner);
    // Shows the report; then signs out after an expired session, or reloads the lists named.
    void endJob(quint64 job, const std::shared_ptr<JobRunner> &runner, JobReport report, Reload reload);
    void fail(quint64 job, const QString &error);
    // Inside a catch block: fails the job with the caught error's text.
    void failCaught(quint64 job);
    // The session a job met has expired: signs out, keeping what the job shows.
    void signOutAtJobsEnd();

    std::shared_ptr<ApiRepository> m_repository;
    std::shared_ptr<AuthenticationBloc> m_authentication;
    std::shared_ptr<EntriesBloc> m_entries;
    std::shared_ptr<TagBloc> m_tags;
    JobRunnerOptions m_runnerOptions;
    std::shared_ptr<JobRunner> m_runner;
    std::shared_ptr<LinkResults> m_linkResults;
    LinkCheckOptions m_checkOptions;
    // The check of links under way, for Cancel.
    std::shared_ptr<LinkChecker> m_checker;
    quint64 m_jobs = 0;
    quint64 m_abandonedJob = 0;
    // Sign-outs asked of the authentication container so far.
    quint64 m_signOuts = 0;
    quint64 m_signOutsAtJobStart = 0;
    bool m_endingSession = false;

    // What the preview was planned from, kept to plan again with other options.
    QList<BookmarkLink> m_links;
    ImportSource m_importSource = ImportSource::File;
    // The options the user chose last: their plan may still be on its way.
    ImportOptions m_requestedOptions;
    bool m_importStarting = false;
    QList<Entry> m_collection;
    QList<Tag> m_collectionTags;
};

} // namespace lorvan
