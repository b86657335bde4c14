#pragma once

#include "transfer/BookmarkFormat.h"
#include "transfer/BookmarkLink.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace lorvan {

struct BookmarkFile {
    BookmarkFormat format;
    QList<BookmarkLink> links;
    // What the preview should say about how the file was read, such as which column of a
    // table became what; empty when there is nothing to say.
    QString details;
};

// Files larger than this are refused before they are read: a browser export of even 10,000
// links with their icons stays well below it.
inline constexpr qint64 maxBookmarkFileBytes = 50LL * 1024 * 1024;

// Tells the format from the content (never from the file name) and reads it. Throws
// BookmarkFileError, in plain words, for an empty, binary, too large, cut-short or
// unreadable file and for one that is no bookmark file of a known kind.
BookmarkFile readBookmarkBytes(QByteArrayView bytes);

// The same for a file on disk; its size is checked before anything is read.
BookmarkFile readBookmarkFile(const QString &path);

// Which format the content is in; throws BookmarkFileError when it is none of them.
BookmarkFormat detectBookmarkFormat(QByteArrayView bytes);

} // namespace lorvan
