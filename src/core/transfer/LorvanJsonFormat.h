#pragma once

#include "json/Value.h"
#include "transfer/BookmarkLink.h"

#include <QByteArray>
#include <QList>

namespace lorvan {

// Lorvan's own export: {"format":"lorvan-entries","version":1,"entries":[{"name","url",
// "notes","tags":[names]}]}, which keeps everything of an entry but the server's ids.
QByteArray writeLorvanJson(const QList<ExportedEntry> &entries);

// Whether the decoded JSON says it is such an export, of whatever version.
bool isLorvanJson(json::Value root);

// Reads the decoded file. Throws BookmarkFileError for anything else: other JSON, a newer
// version, or an entry of the wrong shape (named by its position in the file).
QList<BookmarkLink> readLorvanJson(json::Value root);

} // namespace lorvan
