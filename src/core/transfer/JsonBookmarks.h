#pragma once

#include "json/Document.h"
#include "transfer/BookmarkFormat.h"
#include "transfer/BookmarkLink.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace lorvan {

// A bookmark file in JSON, decoded once and told by its shape: Lorvan's own export,
// Pinboard's export, Firefox's bookmark backup or a Chromium-family Bookmarks file.
class JsonBookmarks {
public:
    // Both throw BookmarkFileError, in plain words, for a text that is not complete, valid
    // JSON and for JSON of none of these shapes. A byte order mark before the text is allowed.
    static JsonBookmarks decode(QByteArrayView utf8);
    static JsonBookmarks decodeAdopting(QByteArray utf8); // without a copy of the text

    BookmarkFormat format() const { return m_format; }

    // Throws BookmarkFileError for a file whose content is of the wrong shape inside.
    QList<BookmarkLink> links() const;

    json::Value root() const { return m_document.root(); }

private:
    explicit JsonBookmarks(json::Document document);

    json::Document m_document;
    BookmarkFormat m_format;
};

} // namespace lorvan

namespace lorvan {

// A Chromium-family browser's Bookmarks file as a profile holds it: its links, and how many
// bookmarks it holds (those in the trash aside). Both throw BookmarkFileError when the text
// is not complete, valid JSON or another kind of file.
QList<BookmarkLink> readChromiumBookmarkFile(QByteArrayView utf8);
qsizetype countChromiumBookmarkFile(QByteArrayView utf8);

} // namespace lorvan
