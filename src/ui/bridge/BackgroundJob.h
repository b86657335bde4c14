#pragma once

#include "ContainerFace.h"
#include "EntryFilterModel.h"
#include "BrowserProfileValue.h"
#include "ImportPreviewValue.h"
#include "JobReportValue.h"
#include "bloc/jobs/JobState.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace lorvan {

class EntryFilterModel;
class JobBloc;

// QML face of JobBloc: the one job of the window (an import with its preview, an export, a
// bulk change or a merge of two tags), its progress and its report, for the progress bar, the
// preview and the report screen. Screens compare `status` and `kind` with the enums
// (`BackgroundJob.status === BackgroundJob.Running`, `BackgroundJob.kind === BackgroundJob.Import`)
// and ask `busy` whether a job is under way.
//
// Every job is described alike, whatever it does:
//   kind, title      what was started (Import, "Import"); set by the method that started it
//   step, done, total, progressText ("1,234 of 5,000"), cancelling   while Running
//   preview          when in Preview (an import): an importPreview (ImportPreviewValue.h)
//   report           when Finished: a jobReport (JobReportValue.h)
//   exportedCount    when Exported; fileName while Reading, in Preview, Running or Exported
//                    (when Exported, where the file went, the home folder as ~: "~/links.html")
//                    (for an import from a browser profile, the profile: "Firefox · default-release")
//   error            when Failed, in plain words
// Unlike the other faces, the progress of a running job is passed on (stateChanged, delivered)
// at most once per 50 ms, the latest; every other state at once, in order.
// A new kind of job adds a Kind, its title, and one method that calls start(kind, path, event)
// (path may be empty); the container runs it through JobRunner and ends it in JobStateReport.
// The files and the clipboard around the jobs are JobFiles'.
class BackgroundJob : public lorvan::ContainerFace {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Status status READ status NOTIFY stateChanged)
    // A job is under way (reading a file, sending requests or writing one): no other can start.
    Q_PROPERTY(bool busy READ isBusy NOTIFY stateChanged)
    Q_PROPERTY(Kind kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY stateChanged)
    Q_PROPERTY(QString step READ step NOTIFY stateChanged)
    Q_PROPERTY(int done READ done NOTIFY stateChanged)
    Q_PROPERTY(int total READ total NOTIFY stateChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY stateChanged)
    Q_PROPERTY(bool cancelling READ isCancelling NOTIFY stateChanged)
    Q_PROPERTY(lorvan::ImportPreviewValue preview READ preview NOTIFY stateChanged)
    Q_PROPERTY(lorvan::JobReportValue report READ report NOTIFY stateChanged)
    Q_PROPERTY(int exportedCount READ exportedCount NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    // Why no other job can start now ("Add tags is under way"), empty when one can.
    Q_PROPERTY(QString busyReason READ busyReason NOTIFY stateChanged)

public:
    // One value per state class: JobStateIdle, Reading, Preview, Running, Report (Finished),
    // Exported, Failed.
    enum Status { Idle, Reading, Preview, Running, Finished, Exported, Failed };
    Q_ENUM(Status)

    // What the latest job started here does; Unnamed before the first, and for a job sent to
    // the container by another part of the program.
    enum Kind {
        Unnamed,
        Import,
        Export,
        AddTags,
        RemoveTags,
        DeleteEntries,
        DeleteTags,
        MergeTags,
        CheckLinks,
        UseNewAddresses
    };
    Q_ENUM(Kind)

    enum Format { NetscapeHtml, LorvanJson };
    Q_ENUM(Format)

    explicit BackgroundJob(std::shared_ptr<JobBloc> bloc, QObject *parent = nullptr);
    static BackgroundJob *create(QQmlEngine *, QJSEngine *);

    Status status() const { return m_status; }
    bool isBusy() const { return m_status == Reading || m_status == Running; }
    Kind kind() const { return m_kind; }
    // The kind's name as the screens say it ("Add tags"), empty for Unnamed.
    QString title() const { return titleOf(m_kind); }
    Q_INVOKABLE static QString titleOf(lorvan::BackgroundJob::Kind kind);
    QString fileName() const;
    QString step() const { return m_running.step; }
    int done() const { return m_running.done; }
    int total() const { return m_running.total; }
    QString progressText() const;
    bool isCancelling() const { return m_running.cancelling; }
    ImportPreviewValue preview() const { return m_preview; }
    JobReportValue report() const { return m_report; }
    int exportedCount() const { return m_exportedCount; }
    QString error() const { return m_error; }
    QString busyReason() const;

    // Import: read the file (or a browser profile's bookmarks) into a preview, change its
    // options, send it.
    Q_INVOKABLE void importFile(const QUrl &file);
    Q_INVOKABLE void importProfile(const lorvan::BrowserProfileValue &profile);
    Q_INVOKABLE void setImportOptions(bool folderNamesAsTags, bool dropFragments);
    Q_INVOKABLE void startImport();
    // The whole collection as the server holds it.
    Q_INVOKABLE void exportTo(const QUrl &file, lorvan::BackgroundJob::Format format);
    // Only the entries `shown` holds now (the list page's search and tag filter), as shown.
    Q_INVOKABLE void exportShownTo(const QUrl &file, lorvan::BackgroundJob::Format format,
                                   lorvan::EntryFilterModel *shown);
    // Only the picked entries, as EntryFilterModel.entriesOf handed them over.
    Q_INVOKABLE void exportPickedTo(const QUrl &file, lorvan::BackgroundJob::Format format,
                                    const QList<lorvan::Entry> &entries);
    // Stops a running job (the report follows), abandons reading, or leaves the preview.
    Q_INVOKABLE void cancel();
    // Back to Idle once the outcome was seen; ignored while busy.
    Q_INVOKABLE void dismiss();

    // Jobs over the picked records, as the grids' models hand them over
    // (EntryFilterModel.entriesOf, TagListModel.tagsOf, TagSelection.tagList).
    Q_INVOKABLE void addTags(const QList<lorvan::Entry> &entries, const QList<lorvan::Tag> &tags);
    Q_INVOKABLE void removeTags(const QList<lorvan::Entry> &entries, const QList<lorvan::Tag> &tags);
    Q_INVOKABLE void deleteEntries(const QList<lorvan::Entry> &entries);
    Q_INVOKABLE void deleteTags(const QList<lorvan::Tag> &tags);
    // Merges the tag `from` into the tag `into`: every entry that carries `from` gets `into`
    // in its place, then `from` is deleted.
    Q_INVOKABLE void mergeTags(const lorvan::Tag &from, const lorvan::Tag &into);
    // Checks the entries' links from this machine; those checked in the last 7 days are
    // skipped unless `all`. Nothing is sent to the collection server.
    Q_INVOKABLE void checkLinks(const QList<lorvan::Entry> &entries, bool all);
    // The same for the entries of the list page: all of them, or only those it shows now.
    Q_INVOKABLE void checkLinksOf(lorvan::EntryFilterModel *entries, bool shownOnly, bool all);
    // What that check would ask for, for its dialog: "links", the distinct links it would
    // check (-1 until the kept results are matched with the list: see
    // EntryCollection.showLinkHealth); "skipped", those left out as checked in the last 7 days;
    // "minutes", how long it may take at most at the politeness limits ("inAll" links at a
    // time, "perHost" of one site) when every site is slow to answer.
    Q_INVOKABLE QVariantMap checkScopeOf(lorvan::EntryFilterModel *entries, bool shownOnly, bool all) const;
    // Saves each entry whose link moved for good under its new address.
    Q_INVOKABLE void useNewAddresses(const QList<lorvan::Entry> &entries);

    // What to tell the user when a job of this kind cannot start now ("Delete entries did not
    // start: Add tags is under way."), empty when it can. A job refused on its start says the
    // same through `refused`, so that nothing a user confirmed is dropped without a word.
    Q_INVOKABLE QString refusalOf(lorvan::BackgroundJob::Kind kind) const;

signals:
    void delivered(lorvan::BackgroundJob::Status status);
    void refused(const QString &message);

private:
    // Names the job and sends its first event, unless another job is under way: then it is
    // refused aloud.
    template<class Event> void start(Kind kind, const QString &path, Event event);
    // Without a list of entries, the whole collection as the server holds it.
    void exportEntries(const QUrl &file, Format format, std::optional<QList<Entry>> entries);
    void apply(const JobState &state);
    void deliver(const JobState &state);

    // Progress comes with every item, far more often than a screen can show it: the progress
    // of a running job is passed on at most once per interval, the latest one.
    static constexpr int progressIntervalMs = 50;
    QTimer m_progressTimer;
    QElapsedTimer m_sinceProgress;
    std::optional<JobStateRunning> m_pendingProgress;

    std::shared_ptr<JobBloc> m_bloc;
    Status m_status = Idle;
    Kind m_kind = Unnamed;
    QString m_path;
    QString m_source; // what fileName answers
    JobStateRunning m_running;
    ImportPreviewValue m_preview;
    JobReportValue m_report;
    int m_exportedCount = 0;
    QString m_error;
};

} // namespace lorvan
