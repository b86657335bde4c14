#pragma once

#include "transfer/BookmarkLink.h"

#include <QByteArrayView>
#include <QList>

namespace lorvan {

// Reads a Netscape bookmark file (what Firefox, Chrome, Edge, Safari and most bookmark
// services export) with a real HTML parser, so that unclosed <DT> and <p>, entities and odd
// attribute quoting are read as a browser reads them. Every <A HREF> becomes a link, in file
// order, with the names of the <H3> folders around it, its TAGS and the <DD> after it as
// notes. Throws BookmarkFileError when the file is cut short or holds no list at all.
QList<BookmarkLink> readNetscapeBookmarks(QByteArrayView bytes);

} // namespace lorvan
