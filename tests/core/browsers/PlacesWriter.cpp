/*
 * Fills a places.sqlite with bookmark rows for the tests. The constructor prepares the tables and
 * loads what later calls build on: the ids of the root folders, the known URLs and the next free
 * GUID number. Folders, bookmarks, separators and tags then go through one insert, which gives
 * each item its position and GUID, while bookmarks and tags first get the row of their URL.
 * Positions, places and tag folders are remembered in hashes, so rows added to the same database
 * by other means in the meantime are not taken into account.
 */
#include "PlacesWriter.h"

namespace lorvan::test {

namespace {

// The columns as Firefox's Places database has them (its schema, version 70 and later);
// the readers use only some of them.
constexpr std::string_view placesSchema = R"(
CREATE TABLE IF NOT EXISTS moz_places (
    id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, rev_host LONGVARCHAR,
    visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL, typed INTEGER DEFAULT 0 NOT NULL,
    frecency INTEGER DEFAULT -1 NOT NULL, last_visit_date INTEGER, guid TEXT,
    foreign_count INTEGER DEFAULT 0 NOT NULL, url_hash INTEGER DEFAULT 0 NOT NULL,
    description TEXT, preview_image_url TEXT, site_name TEXT, origin_id INTEGER,
    recalc_frecency INTEGER NOT NULL DEFAULT 0, alt_frecency INTEGER, recalc_alt_frecency INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS moz_places_url_hashindex ON moz_places (url_hash);
CREATE UNIQUE INDEX IF NOT EXISTS moz_places_guid_uniqueindex ON moz_places (guid);
CREATE TABLE IF NOT EXISTS moz_bookmarks (
    id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL, parent INTEGER, position INTEGER,
    title LONGVARCHAR, keyword_id INTEGER, folder_type TEXT, dateAdded INTEGER, lastModified INTEGER,
    guid TEXT, syncStatus INTEGER NOT NULL DEFAULT 0, syncChangeCounter INTEGER NOT NULL DEFAULT 1);
CREATE INDEX IF NOT EXISTS moz_bookmarks_itemindex ON moz_bookmarks (fk, type);
CREATE INDEX IF NOT EXISTS moz_bookmarks_parentindex ON moz_bookmarks (parent, position);
CREATE UNIQUE INDEX IF NOT EXISTS moz_bookmarks_guid_uniqueindex ON moz_bookmarks (guid);
INSERT OR IGNORE INTO moz_bookmarks (id, type, parent, position, title, guid) VALUES
    (1, 2, 0, 0, '', 'root________'),
    (2, 2, 1, 0, 'menu', 'menu________'),
    (3, 2, 1, 1, 'toolbar', 'toolbar_____'),
    (4, 2, 1, 2, 'tags', 'tags________'),
    (5, 2, 1, 3, 'unfiled', 'unfiled_____'),
    (6, 2, 1, 4, 'mobile', 'mobile______');
)";

// Kept apart from placesSchema and run by describe() only, so a database without descriptions does
// not get these tables.
constexpr std::string_view annotationsSchema = R"(
CREATE TABLE IF NOT EXISTS moz_anno_attributes (id INTEGER PRIMARY KEY, name VARCHAR(32) UNIQUE NOT NULL);
CREATE TABLE IF NOT EXISTS moz_items_annos (
    id INTEGER PRIMARY KEY, item_id INTEGER NOT NULL, anno_attribute_id INTEGER, content LONGVARCHAR,
    flags INTEGER DEFAULT 0, expiration INTEGER DEFAULT 0, type INTEGER DEFAULT 0,
    dateAdded INTEGER DEFAULT 0, lastModified INTEGER DEFAULT 0);
)";

// Stored in moz_bookmarks.type; the root folders in placesSchema carry the 2 of folderType.
enum : int { bookmarkType = 1, folderType = 2, separatorType = 3 };

} // namespace

PlacesWriter::PlacesWriter(const QString &path, std::string_view setup)
    : m_database(path, SqliteDatabase::Access::Create)
{
    if (!setup.empty())
        m_database.execute(setup);
    // What the tests write need not survive a power cut.
    m_database.execute("PRAGMA synchronous = OFF");
    // Safe to repeat on an existing database, as tables and rows already there are kept.
    m_database.execute(placesSchema);
    // Looked up by GUID, because a database made elsewhere may number its roots differently.
    m_menu = rootId("menu________");
    m_toolbar = rootId("toolbar_____");
    m_tags = rootId("tags________");
    m_unfiled = rootId("unfiled_____");
    m_mobile = rootId("mobile______");
    SqliteStatement last = m_database.prepare("SELECT IFNULL(MAX(id), 0) FROM moz_bookmarks");
    last.step();
    // In a new database the roots have ids 1 to 6, so the first item becomes "fixture00007".
    // Starting above the highest id keeps the GUIDs clear of those from an earlier writer.
    m_nextGuid = last.columnInt(0) + 1;
    // Places already stored are reused, so a URL does not get a second row after reopening.
    SqliteStatement places = m_database.prepare("SELECT id, url FROM moz_places");
    while (places.step())
        m_places.insert(places.columnText(1), places.columnInt(0));
}

qint64 PlacesWriter::rootId(const char *guid)
{
    SqliteStatement statement = m_database.prepare("SELECT id FROM moz_bookmarks WHERE guid = ?1");
    statement.bind(1, QString::fromLatin1(guid));
    statement.step();
    return statement.columnInt(0);
}

// A place of 0 means that the item has no URL. Returns the id of the new row, which serves as
// parent for items inside a folder.
qint64 PlacesWriter::addItem(int type, qint64 parent, qint64 place, const QString &title)
{
    qint64 &position = m_nextPosition[parent];
    // Zero means not counted yet. A folder that already has three children gives 3 here, so the
    // new item gets position 3 and the next one 4.
    if (position == 0) {
        SqliteStatement count = m_database.prepare("SELECT COUNT(*) FROM moz_bookmarks WHERE parent = ?1");
        count.bind(1, parent);
        count.step();
        position = count.columnInt(0);
    }
    if (!m_insertItem) {
        m_insertItem = m_database.prepare(
            "INSERT INTO moz_bookmarks (type, fk, parent, position, title, guid, dateAdded, lastModified)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, 1700000000000000, 1700000000000000)");
    }
    SqliteStatement &insert = *m_insertItem;
    insert.reset();
    insert.bind(1, type).bind(3, parent).bind(4, position++);
    // What is not bound has to end up as NULL, which relies on reset() having dropped the values
    // of the previous item.
    if (place != 0)
        insert.bind(2, place);
    if (!title.isNull())
        insert.bind(5, title);
    // Seven letters and at least five digits make 12 characters, the length of the root GUIDs.
    insert.bind(6, QStringLiteral("fixture%1").arg(m_nextGuid++, 5, 10, QLatin1Char('0')));
    insert.run();
    return m_database.lastInsertId();
}

qint64 PlacesWriter::placeOf(const QString &url)
{
    if (const auto found = m_places.constFind(url); found != m_places.cend())
        return *found;
    if (!m_insertPlace)
        m_insertPlace = m_database.prepare("INSERT INTO moz_places (url, guid, foreign_count) VALUES (?1, ?2, 1)");
    SqliteStatement &insert = *m_insertPlace;
    insert.reset();
    // The number is the count of places before this one: 0 for the first, giving "place0000000".
    // The new place therefore has to be added to m_places before the next call.
    insert.bind(1, url).bind(2, QStringLiteral("place%1").arg(m_places.size(), 7, 10, QLatin1Char('0')));
    insert.run();
    const qint64 id = m_database.lastInsertId();
    m_places.insert(url, id);
    return id;
}

qint64 PlacesWriter::addFolder(qint64 parent, const QString &title)
{
    return addItem(folderType, parent, 0, title);
}

qint64 PlacesWriter::addBookmark(qint64 parent, const QString &url, const QString &title)
{
    return addItem(bookmarkType, parent, placeOf(url), title);
}

void PlacesWriter::addSeparator(qint64 parent)
{
    addItem(separatorType, parent, 0, {});
}

void PlacesWriter::addTag(const QString &url, const QString &tag)
{
    // The reference stays valid across addFolder(), which does not touch m_tagFolders. A second
    // URL with the same tag finds the id here and joins the same folder.
    qint64 &folder = m_tagFolders[tag];
    if (folder == 0)
        folder = addFolder(m_tags, tag);
    addItem(bookmarkType, folder, placeOf(url), {});
}

// Expects the id that addBookmark() returned, not that of a place. Repeated calls share one
// attribute row, because its name is unique and the insert ignores a clash.
void PlacesWriter::describe(qint64 bookmark, const QString &description)
{
    m_database.execute(annotationsSchema);
    m_database.execute("INSERT OR IGNORE INTO moz_anno_attributes (name) VALUES ('bookmarkProperties/description')");
    SqliteStatement insert = m_database.prepare(
        "INSERT INTO moz_items_annos (item_id, anno_attribute_id, content, type) VALUES"
        " (?1, (SELECT id FROM moz_anno_attributes WHERE name = 'bookmarkProperties/description'), ?2, 3)");
    insert.bind(1, bookmark).bind(2, description);
    insert.run();
}

} // namespace lorvan::test
