/*
 * Turns entries into export records, the records into bytes of a chosen format, and the bytes into
 * a file on disk. Every format starts from the same ExportedEntry list, and the bytes are complete
 * in memory before the target is opened.
 */
#include "transfer/BookmarkFileWriter.h"

#include "transfer/BookmarkFileError.h"
#include "transfer/LorvanJsonFormat.h"
#include "transfer/NetscapeWriter.h"

#include <QSaveFile>

namespace lorvan {

ExportedEntry exportedEntry(const Entry &entry)
{
    ExportedEntry exported{entry.name, entry.url, entry.notes.value_or(QString()), {}};
    for (const Tag &tag : entry.tags)
        exported.tags << tag.name;
    return exported;
}

QList<ExportedEntry> exportedEntries(const QList<Entry> &entries)
{
    QList<ExportedEntry> exported;
    exported.reserve(entries.size());
    for (const Entry &entry : entries)
        exported.append(exportedEntry(entry));
    return exported;
}

QByteArray writeBookmarks(BookmarkFormat format, const QList<ExportedEntry> &entries)
{
    switch (format) {
    case BookmarkFormat::Netscape:
        return writeNetscapeBookmarks(entries);
    case BookmarkFormat::LorvanJson:
        return writeLorvanJson(entries);
    case BookmarkFormat::PlainText: {
        QByteArray lines;
        // Only the address is kept, and the last line ends in a newline too; no entries give an
        // empty file.
        for (const ExportedEntry &entry : entries)
            lines += entry.url.toUtf8() + '\n';
        return lines;
    }
    case BookmarkFormat::Pocket:
    case BookmarkFormat::Csv:
    case BookmarkFormat::Pinboard:
    case BookmarkFormat::FirefoxJson:
    case BookmarkFormat::Chromium:
    case BookmarkFormat::FirefoxPlaces:
        break; // read only: no export offers them
    }
    // Callers must pass Netscape, LorvanJson or PlainText: any other format ends here, which is
    // undefined behaviour rather than an exception.
    Q_UNREACHABLE();
}

void writeBookmarkFile(const QString &path, BookmarkFormat format, const QList<ExportedEntry> &entries)
{
    const QByteArray bytes = writeBookmarks(format, entries);
    QSaveFile file(path);
    // The order matters: commit() runs only after every byte was accepted, so a failed open or
    // short write leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw BookmarkFileError(QStringLiteral("The file could not be written: %1.").arg(file.errorString()));
}

} // namespace lorvan
