#pragma once

#include "bloc/Bloc.h"
#include "bloc/jobs/JobEvent.h"
#include "bloc/jobs/JobState.h"
#include "domain/Entry.h"
#include "jobs/JobRunner.h"
#include "transfer/BookmarkLink.h"

#include <memory>

namespace lorvan {

class ApiRepository;
class AuthenticationBloc;
class EntriesBloc;
class TagBloc;

// Owns one job at a time (an import with its preview, or an export), its progress and its
// report. Files are read, planned and written on Qt's thread pool; requests go out a few at
// a time through the job runner. When a job has changed anything, the entries and the tags
// are each reloaded once, by events to their containers; an expired session signs the user out.
class JobBloc : public Bloc<JobEvent, JobState> {
public:
    JobBloc(std::shared_ptr<ApiRepository> repository, std::shared_ptr<AuthenticationBloc> authentication,
            std::shared_ptr<EntriesBloc> entries, std::shared_ptr<TagBloc> tags,
            JobRunnerOptions runnerOptions = {});

private:
    QCoro::Task<> onReadImportFile(JobEventReadImportFile event);
    QCoro::Task<> onChangeImportOptions(JobEventChangeImportOptions event);
    QCoro::Task<> onStartImport(JobEventStartImport event);
    QCoro::Task<> onCancel(JobEventCancel event);
    QCoro::Task<> onExport(JobEventExport event);
    QCoro::Task<> onDismiss(JobEventDismiss event);

    bool isBusy() const;
    void fail(quint64 job, const QString &error);
    // Inside a catch block: fails the job with the caught error's text.
    void failCaught(quint64 job);

    std::shared_ptr<ApiRepository> m_repository;
    std::shared_ptr<AuthenticationBloc> m_authentication;
    std::shared_ptr<EntriesBloc> m_entries;
    std::shared_ptr<TagBloc> m_tags;
    JobRunnerOptions m_runnerOptions;
    std::shared_ptr<JobRunner> m_runner;
    quint64 m_jobs = 0;
    quint64 m_abandonedJob = 0;
    // Sign-outs asked of the authentication container so far.
    quint64 m_signOuts = 0;

    // What the preview was planned from, kept to plan again with other options.
    QList<BookmarkLink> m_links;
    QList<Entry> m_collection;
    QList<Tag> m_collectionTags;
};

} // namespace lorvan
