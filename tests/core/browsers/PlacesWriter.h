#pragma once

// Writes a Firefox places.sqlite for the tests: the tables of Firefox's Places database that
// hold bookmarks (moz_places, moz_bookmarks and, in older profiles, the annotations), with
// Firefox's root folders, through SQLite as Firefox writes them. Unlike the PlacesFixture of
// tests/fixtures, it also opens a database already there, with the pragmas of a connection
// that holds it as a running browser does, and writes hundreds of thousands of bookmarks
// quickly enough for a benchmark.
#include "browsers/SqliteDatabase.h"

#include <QHash>
#include <QString>

#include <optional>
#include <string_view>

namespace lorvan::test {

class PlacesWriter {
public:
    // Opens the database at the path, making it and its tables when they are not there;
    // setup runs first (the connection's pragmas).
    explicit PlacesWriter(const QString &path, std::string_view setup = {});

    qint64 menu() const { return m_menu; }
    qint64 toolbar() const { return m_toolbar; }
    qint64 unfiled() const { return m_unfiled; }
    qint64 mobile() const { return m_mobile; }

    qint64 addFolder(qint64 parent, const QString &title);
    // A null title is stored as NULL, as for a bookmark saved without one.
    qint64 addBookmark(qint64 parent, const QString &url, const QString &title);
    void addSeparator(qint64 parent);
    // Tags the place of the URL, as Firefox does: a bookmark of it in the tag's folder under
    // the tags root.
    void addTag(const QString &url, const QString &tag);
    // The description older profiles keep as an annotation of the bookmark.
    void describe(qint64 bookmark, const QString &description);

    SqliteDatabase &database() { return m_database; }

private:
    qint64 rootId(const char *guid);
    qint64 addItem(int type, qint64 parent, qint64 place, const QString &title);
    qint64 placeOf(const QString &url);

    SqliteDatabase m_database;
    qint64 m_menu = 0, m_toolbar = 0, m_tags = 0, m_unfiled = 0, m_mobile = 0;
    QHash<qint64, qint64> m_nextPosition;
    QHash<QString, qint64> m_places;
    QHash<QString, qint64> m_tagFolders;
    qint64 m_nextGuid = 0;
    // prepared once: a benchmark adds hundreds of thousands of items
    std::optional<SqliteStatement> m_insertItem, m_insertPlace;
};

} // namespace lorvan::test
