#pragma once

#include <QByteArrayView>
#include <QString>

namespace lorvan {

// The text of an HTML bookmark file, decoded the way a browser would pick the character set:
// a byte order mark first, then a charset named in the file's head (<META ... charset=...>),
// UTF-8 otherwise. Throws BookmarkFileError for a character set Lorvan does not know and for
// bytes that are not valid in the chosen one.
QString decodeBookmarkHtml(QByteArrayView bytes);

} // namespace lorvan
