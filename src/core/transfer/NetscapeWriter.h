#pragma once

#include "transfer/BookmarkLink.h"

#include <QByteArray>
#include <QList>

namespace lorvan {

// A Netscape bookmark file in UTF-8 that browsers import: one flat list, tags in TAGS,
// notes in <DD>, every text and attribute escaped. A comma inside a tag name cannot be told
// from the separator in TAGS; the Lorvan JSON format keeps such names whole.
QByteArray writeNetscapeBookmarks(const QList<ExportedEntry> &entries);

} // namespace lorvan
