/*
 * Ties file names to export formats, picks the folders that choosers open in, and hands a report
 * to the clipboard or the disk. The two format functions complement each other: a known extension
 * overrides the chosen format, while a name without one receives the extension of its format. Both
 * folder functions check that the standard folder exists before using it.
 */
#include "JobFiles.h"

#include "ChosenFile.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>

namespace lorvan {

BackgroundJob::Format JobFiles::formatOfFile(const QUrl &file, BackgroundJob::Format chosen)
{
    // Only the last extension counts, in any case: "links.old.HTML" gives "html".
    const QString suffix = QFileInfo(file.path()).suffix().toLower();
    if (suffix == QLatin1String("json"))
        return BackgroundJob::LorvanJson;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return BackgroundJob::NetscapeHtml;
    return chosen;
}

QUrl JobFiles::withExtension(const QUrl &file, BackgroundJob::Format format)
{
    // Even an unknown extension is kept: "links.txt" stays as it is, while "links" becomes
    // "links.json" for LorvanJson.
    if (!QFileInfo(file.path()).suffix().isEmpty())
        return file;
    QUrl named = file;
    named.setPath(file.path()
                  + (format == BackgroundJob::LorvanJson ? QStringLiteral(".json") : QStringLiteral(".html")));
    return named;
}

QUrl JobFiles::suggestedFile(const QString &name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QUrl::fromLocalFile(QDir(folder).filePath(name));
}

QUrl JobFiles::importFolder()
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return QUrl::fromLocalFile(!downloads.isEmpty() && QFileInfo(downloads).isDir() ? downloads : QDir::homePath());
}

void JobFiles::copyReport(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString JobFiles::saveReport(const QUrl &file, const QString &text)
{
    const QString path = file.toLocalFile();
    QSaveFile out(path);
    const QByteArray bytes = text.toUtf8();
    // QSaveFile replaces the target only in commit(), so a failed or short write leaves an earlier
    // file untouched.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return QStringLiteral("The report could not be saved to %1: %2")
            .arg(ChosenFile::shownPath(file), out.errorString());
    return {};
}

} // namespace lorvan
