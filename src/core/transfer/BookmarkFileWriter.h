#pragma once

#include "domain/Entry.h"
#include "transfer/BookmarkFormat.h"
#include "transfer/BookmarkLink.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace lorvan {

ExportedEntry exportedEntry(const Entry &entry);
QList<ExportedEntry> exportedEntries(const QList<Entry> &entries);

// The file's bytes in the chosen format (plain text: one URL per line).
QByteArray writeBookmarks(BookmarkFormat format, const QList<ExportedEntry> &entries);

// Writes the file whole or not at all (a temporary file renamed into place); throws
// BookmarkFileError with the system's reason when it cannot.
void writeBookmarkFile(const QString &path, BookmarkFormat format, const QList<ExportedEntry> &entries);

} // namespace lorvan
