#pragma once

#include "transfer/BookmarkFileReader.h"

#include <QByteArrayView>

namespace lorvan {

// Whether UTF-8 text starts with the header row of a table (RFC 4180: fields separated by
// commas, quoted where they hold commas, quotes or line breaks) that names a column of
// addresses: "url", "href" or "link", in any case.
bool startsWithCsvHeader(QByteArrayView utf8);

// Reads such a table, as Pocket, Raindrop.io, Instapaper and most services export their
// links. The columns are found by their names, not their order; the file's details say
// which column became what. Throws BookmarkFileError, naming the row, for a quote never
// closed or text after a closing quote, and for text that is not UTF-8.
BookmarkFile readCsvBookmarks(QByteArrayView utf8);

} // namespace lorvan
