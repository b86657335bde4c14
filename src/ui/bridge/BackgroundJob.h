#pragma once

#include "ContainerFace.h"
#include "EntryFilterModel.h"
#include "bloc/jobs/JobState.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace lorvan {

class JobBloc;

// QML face of JobBloc: the one job of the window (an import with its preview, an export, a
// bulk change or a merge of two tags), its progress and its report, for the progress bar, the
// preview and the report screen. Screens compare `status` with the enum
// (`BackgroundJob.status === BackgroundJob.Running`).
//
// Every job is described alike, whatever it does:
//   kind, title      what was started ("import", "Import"); set by the method that started it
//   step, done, total, progressText ("1,234 of 5,000"), cancelling   while Running
//   report           when Finished: { total, done, skipped, refused, failed, notAttempted,
//                    doneWord, ended: "finished" | "cancelled" | "sessionExpired", summary,
//                    items: [{ outcome, fault, name, url, reason }] } (the items not done;
//                    `fault` for a refusal or a failure, not for a skip or an unsent item)
//   error            when Failed, in plain words
// Unlike the other faces, the progress of a running job is passed on (stateChanged, delivered)
// at most once per 50 ms, the latest; every other state at once, in order.
// A new kind of job adds one method that calls start(kind, title, path, event) (path may be
// empty); the container runs it through JobRunner and ends it in JobStateReport.
class BackgroundJob : public ContainerFace {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY stateChanged)
    Q_PROPERTY(QString kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY stateChanged)
    Q_PROPERTY(QString step READ step NOTIFY stateChanged)
    Q_PROPERTY(int done READ done NOTIFY stateChanged)
    Q_PROPERTY(int total READ total NOTIFY stateChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY stateChanged)
    Q_PROPERTY(bool cancelling READ isCancelling NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap preview READ preview NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap report READ report NOTIFY stateChanged)
    Q_PROPERTY(int exportedCount READ exportedCount NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    // Why no other job can start now ("Add tags is under way"), empty when one can.
    Q_PROPERTY(QString busyReason READ busyReason NOTIFY stateChanged)

public:
    // One value per state class: JobStateIdle, Reading, Preview, Running, Report (Finished),
    // Exported, Failed.
    enum Status { Idle, Reading, Preview, Running, Finished, Exported, Failed };
    Q_ENUM(Status)

    enum Format { NetscapeHtml, LorvanJson };
    Q_ENUM(Format)

    explicit BackgroundJob(std::shared_ptr<JobBloc> bloc, QObject *parent = nullptr);
    static BackgroundJob *create(QQmlEngine *, QJSEngine *);

    Status status() const { return m_status; }
    bool isBusy() const { return m_status == Reading || m_status == Running; }
    QString kind() const { return m_kind; }
    QString title() const { return m_title; }
    QString fileName() const;
    QString step() const { return m_running.step; }
    int done() const { return m_running.done; }
    int total() const { return m_running.total; }
    QString progressText() const;
    bool isCancelling() const { return m_running.cancelling; }
    // When in Preview: { links, newLinks, duplicates, refused, tagsToCreate: [names],
    // refusedLinks: [{ name, url, reason }], folderNamesAsTags, dropFragments }.
    QVariantMap preview() const { return m_preview; }
    QVariantMap report() const { return m_report; }
    int exportedCount() const { return m_exportedCount; }
    QString error() const { return m_error; }
    QString busyReason() const;

    // Import: read the file into a preview, change its options, send it.
    Q_INVOKABLE void importFile(const QUrl &file);
    Q_INVOKABLE void setImportOptions(bool folderNamesAsTags, bool dropFragments);
    Q_INVOKABLE void startImport();
    // The whole collection as the server holds it.
    Q_INVOKABLE void exportTo(const QUrl &file, Format format);
    // Only the entries `shown` holds now (the list page's search and tag filter), as shown.
    Q_INVOKABLE void exportShownTo(const QUrl &file, Format format, lorvan::EntryFilterModel *shown);
    // Only the picked entries, as EntryFilterModel.entriesOf handed them over.
    Q_INVOKABLE void exportPickedTo(const QUrl &file, Format format, const QVariant &entries);
    // Stops a running job (the report follows), abandons reading, or leaves the preview.
    Q_INVOKABLE void cancel();
    // Back to Idle once the outcome was seen; ignored while busy.
    Q_INVOKABLE void dismiss();

    // Jobs over the picked records. The records come from the grids' models as a QList<Entry>
    // (EntryFilterModel.entriesOf) or a QList<Tag> (TagListModel.tagsOf); the tags to add or
    // take off as {id, name} maps (TagSelection.tagList) or a QList<Tag>.
    Q_INVOKABLE void addTags(const QVariant &entries, const QVariant &tags);
    Q_INVOKABLE void removeTags(const QVariant &entries, const QVariant &tags);
    Q_INVOKABLE void deleteEntries(const QVariant &entries);
    Q_INVOKABLE void deleteTags(const QVariant &tags);
    // Merges the tag `from` into the tag `into` (both {id, name} maps): every entry that
    // carries `from` gets `into` in its place, then `from` is deleted.
    Q_INVOKABLE void mergeTags(const QVariant &from, const QVariant &into);

    // What to tell the user when the job of this title cannot start now ("Delete entries did
    // not start: Add tags is under way."), empty when it can. A job refused on its start says
    // the same through `refused`, so that nothing a user confirmed is dropped without a word.
    Q_INVOKABLE QString refusalOf(const QString &title) const;

    // The report as text (title, summary and counts, then one tab-separated line per item not
    // done).
    Q_INVOKABLE void copyReport() const;
    // Answers an error text for the user, empty when the file was written.
    Q_INVOKABLE QString saveReport(const QUrl &file) const;

    // The format of a file name as typed (by its extension, else the chosen one), and the
    // name with the format's extension (.html, .json) added when it has none.
    Q_INVOKABLE static Format formatOfFile(const QUrl &file, Format chosen);
    Q_INVOKABLE static QUrl withExtension(const QUrl &file, Format format);
    // A file of this name in the documents folder (the home folder without one), for the save
    // chooser to propose.
    Q_INVOKABLE static QUrl suggestedFile(const QString &name);
    // Where the chooser of a file to import opens: the downloads folder, where browsers put
    // their exports, or else the home folder.
    Q_INVOKABLE static QUrl importFolder();

signals:
    void delivered(lorvan::BackgroundJob::Status status);
    void refused(const QString &message);

private:
    // Names the job and sends its first event, unless another job is under way: then it is
    // refused aloud.
    template<class Event> void start(const QString &kind, const QString &title, const QString &path, Event event);
    // Without a list of entries, the whole collection as the server holds it.
    void exportEntries(const QUrl &file, Format format, std::optional<QList<Entry>> entries);
    void apply(const JobState &state);
    void deliver(const JobState &state);
    QString reportText() const;

    // Progress comes with every item, far more often than a screen can show it: the progress
    // of a running job is passed on at most once per interval, the latest one.
    static constexpr int progressIntervalMs = 50;
    QTimer m_progressTimer;
    QElapsedTimer m_sinceProgress;
    std::optional<JobStateRunning> m_pendingProgress;

    std::shared_ptr<JobBloc> m_bloc;
    Status m_status = Idle;
    QString m_kind;
    QString m_title;
    QString m_path;
    JobStateRunning m_running;
    QVariantMap m_preview;
    QVariantMap m_report;
    JobReport m_lastReport;
    int m_exportedCount = 0;
    QString m_error;
};

} // namespace lorvan
