#pragma once

#include "transfer/BookmarkLink.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace lorvan {

// Lorvan's own export: {"format":"lorvan-entries","version":1,"entries":[{"name","url",
// "notes","tags":[names]}]}, which keeps everything of an entry but the server's ids.
QByteArray writeLorvanJson(const QList<ExportedEntry> &entries);

// Throws BookmarkFileError for anything else: other JSON, a newer version, a cut-short text,
// or an entry of the wrong shape (named by its position in the file).
QList<BookmarkLink> readLorvanJson(QByteArrayView utf8);

} // namespace lorvan
