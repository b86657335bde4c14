#pragma once

#include <QByteArrayView>
#include <QString>

namespace lorvan {

// The text of an HTML bookmark file, decoded the way a browser would pick the character set:
// a byte order mark first, then a charset named in the file's head (<META ... charset=...>),
// UTF-8 otherwise. Throws BookmarkFileError for a character set Lorvan does not know and for
// bytes that are not valid in the chosen one.
QString decodeBookmarkHtml(QByteArrayView bytes);

// The character set of HTML bytes by the browsers' order: a byte order mark, then the one
// the transport names (a Content-Type header's charset; empty when there was none), then
// the one declared in the head, "utf-8" otherwise. Not checked against the known ones.
QByteArray htmlCharset(QByteArrayView bytes, const QByteArray &transportCharset = {});

} // namespace lorvan
