#include "BackgroundJob.h"

#include "QmlServices.h"
#include "RecordVariants.h"
#include "bloc/jobs/JobBloc.h"
#include "jobs/JobReport.h"
#include "registry/ServiceRegistry.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>
#include <QDir>

namespace lorvan {

namespace {

QString endWord(JobEnd end)
{
    switch (end) {
    case JobEnd::Finished:
        return QStringLiteral("finished");
    case JobEnd::Cancelled:
        return QStringLiteral("cancelled");
    case JobEnd::SessionExpired:
        return QStringLiteral("sessionExpired");
    }
    Q_UNREACHABLE();
}

QVariantMap previewMap(const JobStatePreview &preview)
{
    QVariantList refused;
    for (const PlannedLink &link : preview.plan.links) {
        if (link.decision == LinkDecision::Refused)
            refused.append(QVariantMap{{QStringLiteral("name"), link.name},
                                       {QStringLiteral("url"), link.url},
                                       {QStringLiteral("reason"), link.reason}});
    }
    return {
        {QStringLiteral("links"), int(preview.plan.links.size())},
        {QStringLiteral("newLinks"), int(preview.plan.count(LinkDecision::New))},
        {QStringLiteral("duplicates"), int(preview.plan.count(LinkDecision::Duplicate))},
        {QStringLiteral("refused"), int(preview.plan.count(LinkDecision::Refused))},
        {QStringLiteral("tagsToCreate"), preview.plan.tagsToCreate},
        {QStringLiteral("refusedLinks"), refused},
        {QStringLiteral("folderNamesAsTags"), preview.options.folderNamesAsTags},
        {QStringLiteral("dropFragments"), preview.options.dropFragments},
    };
}

QVariantMap reportMap(const JobReport &report)
{
    QVariantList items;
    items.reserve(report.notDone().size());
    for (const ReportItem &item : report.notDone())
        items.append(QVariantMap{
            {QStringLiteral("outcome"), outcomeWord(item.outcome)},
            {QStringLiteral("fault"), item.outcome == ReportOutcome::Refused || item.outcome == ReportOutcome::Failed},
            {QStringLiteral("name"), item.name},
            {QStringLiteral("url"), item.url},
            {QStringLiteral("reason"), item.reason}});
    return {
        {QStringLiteral("total"), report.total()},
        {QStringLiteral("done"), report.count(ReportOutcome::Done)},
        {QStringLiteral("skipped"), report.count(ReportOutcome::Skipped)},
        {QStringLiteral("refused"), report.count(ReportOutcome::Refused)},
        {QStringLiteral("failed"), report.count(ReportOutcome::Failed)},
        {QStringLiteral("notAttempted"), report.count(ReportOutcome::NotAttempted)},
        {QStringLiteral("doneWord"), report.doneWord()},
        {QStringLiteral("ended"), endWord(report.end())},
        {QStringLiteral("summary"), report.summary()},
        {QStringLiteral("items"), items},
    };
}

} // namespace

BackgroundJob::BackgroundJob(std::shared_ptr<JobBloc> bloc, QObject *parent)
    : ContainerFace(parent)
    , m_bloc(std::move(bloc))
{
    m_progressTimer.setSingleShot(true);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] {
        if (m_pendingProgress)
            deliver(JobState(*std::exchange(m_pendingProgress, std::nullopt)));
    });
    apply(m_bloc->state());
    m_subscription = m_bloc->listen([this](const JobState &state) {
        const auto *running = std::get_if<JobStateRunning>(&state);
        const bool sameStep = running && m_status == Running && running->step == m_running.step
            && running->cancelling == m_running.cancelling && running->done < running->total;
        if (sameStep && m_sinceProgress.isValid() && m_sinceProgress.elapsed() < progressIntervalMs) {
            m_pendingProgress = *running;
            if (!m_progressTimer.isActive())
                m_progressTimer.start(int(progressIntervalMs - m_sinceProgress.elapsed()));
            return;
        }
        m_pendingProgress.reset();
        m_progressTimer.stop();
        deliver(state);
    });
}

void BackgroundJob::deliver(const JobState &state)
{
    if (std::holds_alternative<JobStateRunning>(state))
        m_sinceProgress.start();
    apply(state);
    emit delivered(m_status);
}

BackgroundJob *BackgroundJob::create(QQmlEngine *, QJSEngine *)
{
    return new BackgroundJob(QmlServices::registry().get<JobBloc>());
}

QString BackgroundJob::fileName() const
{
    return QFileInfo(m_path).fileName();
}

QString BackgroundJob::progressText() const
{
    return QStringLiteral("%1 of %2").arg(groupedCount(m_running.done), groupedCount(m_running.total));
}

QString BackgroundJob::busyReason() const
{
    if (!isBusy())
        return {};
    // A job sent to the container by another part of the program has no name here.
    return (m_title.isEmpty() ? QStringLiteral("Another job") : m_title) + QStringLiteral(" is under way");
}

QString BackgroundJob::refusalOf(const QString &title) const
{
    if (!isBusy())
        return {};
    return QStringLiteral("%1 did not start: %2.").arg(title, busyReason());
}

template<class Event>
void BackgroundJob::start(const QString &kind, const QString &title, const QString &path, Event event)
{
    // The container runs one job at a time and ignores a second; so does the name.
    if (isBusy()) {
        emit refused(refusalOf(title));
        return;
    }
    m_kind = kind;
    m_title = title;
    m_path = path;
    m_bloc->add(std::move(event));
}

void BackgroundJob::importFile(const QUrl &file)
{
    const QString path = file.toLocalFile();
    start(QStringLiteral("import"), QStringLiteral("Import"), path, JobEventReadImportFile{path, {}});
}

void BackgroundJob::addTags(const QVariant &entries, const QVariant &tags)
{
    start(QStringLiteral("addTags"), QStringLiteral("Add tags"), QString(),
          JobEventAddTags{entriesFromVariant(entries), tagsFromVariant(tags)});
}

void BackgroundJob::removeTags(const QVariant &entries, const QVariant &tags)
{
    start(QStringLiteral("removeTags"), QStringLiteral("Remove tags"), QString(),
          JobEventRemoveTags{entriesFromVariant(entries), tagsFromVariant(tags)});
}

void BackgroundJob::deleteEntries(const QVariant &entries)
{
    start(QStringLiteral("deleteEntries"), QStringLiteral("Delete entries"), QString(),
          JobEventDeleteEntries{entriesFromVariant(entries)});
}

void BackgroundJob::deleteTags(const QVariant &tags)
{
    start(QStringLiteral("deleteTags"), QStringLiteral("Delete tags"), QString(),
          JobEventDeleteTags{tagsFromVariant(tags)});
}

void BackgroundJob::mergeTags(const QVariant &from, const QVariant &into)
{
    start(QStringLiteral("mergeTags"), QStringLiteral("Merge tags"), QString(),
          JobEventMergeTags{tagFromVariant(from), tagFromVariant(into)});
}

void BackgroundJob::setImportOptions(bool folderNamesAsTags, bool dropFragments)
{
    m_bloc->add(JobEventChangeImportOptions{ImportOptions{folderNamesAsTags, dropFragments}});
}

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
    exportEntries(file, format, std::move(entries));
}

void BackgroundJob::exportPickedTo(const QUrl &file, Format format, const QVariant &entries)
{
    exportEntries(file, format, entriesFromVariant(entries));
}

void BackgroundJob::exportEntries(const QUrl &file, Format format, std::optional<QList<Entry>> entries)
{
    const QString path = file.toLocalFile();
    const BookmarkFormat written = format == LorvanJson ? BookmarkFormat::LorvanJson : BookmarkFormat::Netscape;
    start(QStringLiteral("export"), QStringLiteral("Export"), path, JobEventExport{path, written, std::move(entries)});
}

void BackgroundJob::cancel()
{
    m_bloc->add(JobEventCancel{});
}

void BackgroundJob::dismiss()
{
    m_bloc->add(JobEventDismiss{});
}

void BackgroundJob::copyReport() const
{
    QGuiApplication::clipboard()->setText(reportText());
}

QString BackgroundJob::reportText() const
{
    // Titled as the report screen is.
    return m_lastReport.text((m_title.isEmpty() ? QStringLiteral("Job") : m_title) + QStringLiteral(" report"));
}

QString BackgroundJob::saveReport(const QUrl &file) const
{
    const QString path = file.toLocalFile();
    QSaveFile out(path);
    const QByteArray text = reportText().toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        return QStringLiteral("The report could not be saved to %1: %2")
            .arg(QFileInfo(path).fileName(), out.errorString());
    return {};
}

BackgroundJob::Format BackgroundJob::formatOfFile(const QUrl &file, Format chosen)
{
    const QString suffix = QFileInfo(file.path()).suffix().toLower();
    if (suffix == QLatin1String("json"))
        return LorvanJson;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return NetscapeHtml;
    return chosen;
}

QUrl BackgroundJob::withExtension(const QUrl &file, Format format)
{
    if (!QFileInfo(file.path()).suffix().isEmpty())
        return file;
    QUrl named = file;
    named.setPath(file.path() + (format == LorvanJson ? QStringLiteral(".json") : QStringLiteral(".html")));
    return named;
}

QUrl BackgroundJob::suggestedFile(const QString &name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QUrl::fromLocalFile(QDir(folder).filePath(name));
}

QUrl BackgroundJob::importFolder()
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return QUrl::fromLocalFile(!downloads.isEmpty() && QFileInfo(downloads).isDir() ? downloads : QDir::homePath());
}

void BackgroundJob::apply(const JobState &state)
{
    if (const auto *reading = std::get_if<JobStateReading>(&state)) {
        m_status = Reading;
        m_path = reading->path;
    } else if (const auto *preview = std::get_if<JobStatePreview>(&state)) {
        m_status = Preview;
        m_path = preview->path;
        m_preview = previewMap(*preview);
    } else if (const auto *running = std::get_if<JobStateRunning>(&state)) {
        m_status = Running;
        m_running = *running;
    } else if (const auto *report = std::get_if<JobStateReport>(&state)) {
        m_status = Finished;
        m_lastReport = report->report;
        m_report = reportMap(report->report);
    } else if (const auto *exported = std::get_if<JobStateExported>(&state)) {
        m_status = Exported;
        m_path = exported->path;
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
