#pragma once

#include "transfer/BookmarkLink.h"

#include <QByteArrayView>
#include <QList>

namespace lorvan {

// A list of links, one per line; each link is named by its URL. Blank lines and lines
// starting with "#" (comments) are skipped.
// A line that is not a single address is kept (the import reports it as refused), but a
// text in which most lines are not addresses is no list of links: BookmarkFileError.
QList<BookmarkLink> readPlainTextLinks(QByteArrayView utf8);

} // namespace lorvan
