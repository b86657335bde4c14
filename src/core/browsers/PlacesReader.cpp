#include "browsers/PlacesReader.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <tuple>
#include <vector>

namespace lorvan {

namespace {

enum PlacesItemType { PlacesBookmark = 1, PlacesFolder = 2 };

// The folders Firefox makes itself, known by their fixed guids, with the names it shows
// for them (their stored titles are internal words such as "toolbar").
struct PlacesRoot {
    const char16_t *guid;
    const char *name;
};
constexpr PlacesRoot placesRoots[] = {
    {u"menu________", "Bookmarks Menu"},
    {u"toolbar_____", "Bookmarks Toolbar"},
    {u"unfiled_____", "Other Bookmarks"},
    {u"mobile______", "Mobile Bookmarks"},
};
constexpr char16_t placesRootGuid[] = u"root________";
constexpr char16_t tagsRootGuid[] = u"tags________";

// The folders everything hangs from: the places root, or in a database that lacks its guid,
// what has no parent. The same rule in SQL and in C++, so that the count and the reading
// agree.
constexpr const char *topFoldersSql = R"(
    SELECT id FROM moz_bookmarks WHERE guid = 'root________'
    UNION
    SELECT id FROM moz_bookmarks WHERE (parent = 0 OR parent IS NULL)
        AND NOT EXISTS (SELECT 1 FROM moz_bookmarks WHERE guid = 'root________'))";

struct PlacesItem {
    qint64 id = 0;
    qint64 parent = 0;
    qint64 place = 0;
    qint64 position = 0;
    int type = 0;
    QString title;
    QString guid; // only for the roots: nothing else is looked up by it
    QString url;
    bool hasPlace = false; // a bookmark whose place is missing has no address at all
};

// Every item, ordered by parent and position, so that each folder's children lie together.
// They are read in the order of the table and sorted here: ordered by SQLite through the
// index on parent and position, each row is looked up apart, which takes several times as
// long for a large collection.
std::vector<PlacesItem> readPlacesItems(SqliteDatabase &database)
{
    std::vector<PlacesItem> items;
    SqliteStatement statement = database.prepare(R"(
        SELECT b.id, IFNULL(b.parent, 0), IFNULL(b.fk, 0), IFNULL(b.position, 0), b.type, b.title,
               CASE WHEN b.guid IN ('root________', 'menu________', 'toolbar_____', 'unfiled_____',
                                    'mobile______', 'tags________') THEN b.guid END,
               p.url
        FROM moz_bookmarks b LEFT JOIN moz_places p ON p.id = b.fk)");
    while (statement.step()) {
        items.push_back(PlacesItem{statement.columnInt(0), statement.columnInt(1), statement.columnInt(2),
                                   statement.columnInt(3), int(statement.columnInt(4)), statement.columnText(5),
                                   statement.columnText(6), statement.columnText(7), !statement.isNull(7)});
    }
    std::sort(items.begin(), items.end(), [](const PlacesItem &a, const PlacesItem &b) {
        return std::tie(a.parent, a.position, a.id) < std::tie(b.parent, b.position, b.id);
    });
    return items;
}

// Firefox's tags: folders under the tags root, each holding a bookmark of every place the
// tag is given to.
struct PlacesTags {
    QSet<qint64> roots;
    QHash<qint64, QStringList> byPlace; // sorted as Firefox lists them
};

PlacesTags tagsOf(const std::vector<PlacesItem> &items)
{
    PlacesTags tags;
    for (const PlacesItem &item : items) {
        if (item.type == PlacesFolder && item.guid == tagsRootGuid)
            tags.roots.insert(item.id);
    }
    QHash<qint64, QString> names; // of the tag folders
    for (const PlacesItem &item : items) {
        if (item.type == PlacesFolder && tags.roots.contains(item.parent))
            names.insert(item.id, item.title.trimmed());
    }
    for (const PlacesItem &item : items) {
        if (item.type != PlacesBookmark || item.place == 0)
            continue;
        if (const auto name = names.constFind(item.parent); name != names.cend() && !name->isEmpty()) {
            QStringList &placeTags = tags.byPlace[item.place];
            if (!placeTags.contains(*name))
                placeTags.append(*name);
        }
    }
    for (QStringList &placeTags : tags.byPlace) {
        std::sort(placeTags.begin(), placeTags.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    }
    return tags;
}

// Each folder's children, as a range of the items (which are ordered by parent).
QHash<qint64, std::pair<std::size_t, std::size_t>> childrenOf(const std::vector<PlacesItem> &items)
{
    QHash<qint64, std::pair<std::size_t, std::size_t>> children;
    for (std::size_t at = 0; at < items.size();) {
        std::size_t end = at + 1;
        while (end < items.size() && items[end].parent == items[at].parent)
            ++end;
        children.insert(items[at].parent, {at, end});
        at = end;
    }
    return children;
}

// The folders everything hangs from, as topFoldersSql finds them.
std::vector<std::size_t> topsOf(const std::vector<PlacesItem> &items)
{
    std::vector<std::size_t> tops;
    for (std::size_t at = 0; at < items.size(); ++at) {
        if (items[at].guid == placesRootGuid)
            tops.push_back(at);
    }
    if (tops.empty()) {
        for (std::size_t at = 0; at < items.size(); ++at) {
            if (items[at].parent == 0)
                tops.push_back(at);
        }
    }
    return tops;
}

// The descriptions older profiles keep as annotations of their bookmarks.
QHash<qint64, QString> descriptionsOf(SqliteDatabase &database)
{
    QHash<qint64, QString> descriptions;
    if (!database.hasTable(u"moz_items_annos") || !database.hasTable(u"moz_anno_attributes"))
        return descriptions;
    SqliteStatement statement = database.prepare(R"(
        SELECT a.item_id, a.content FROM moz_items_annos a
        JOIN moz_anno_attributes n ON n.id = a.anno_attribute_id
        WHERE n.name = 'bookmarkProperties/description')");
    while (statement.step())
        descriptions.insert(statement.columnInt(0), statement.columnText(1).trimmed());
    return descriptions;
}

BookmarkFolder bookmarkFolderOf(const PlacesItem &folder)
{
    for (const PlacesRoot &root : placesRoots) {
        if (folder.guid == root.guid)
            return BookmarkFolder{QString::fromLatin1(root.name), true};
    }
    return BookmarkFolder{folder.title.trimmed(), false};
}

} // namespace

QList<BookmarkLink> readPlacesBookmarks(SqliteDatabase &database)
{
    const std::vector<PlacesItem> items = readPlacesItems(database);
    const QHash<qint64, QString> descriptions = descriptionsOf(database);

    const auto children = childrenOf(items);
    const PlacesTags tags = tagsOf(items);

    // Depth first from the top, each folder's children in order; a folder is entered once,
    // whatever a damaged database says about its parents.
    struct Frame {
        std::size_t next, end;
        QList<BookmarkFolder> folders;
    };
    QList<BookmarkLink> links;
    QSet<qint64> entered;
    std::vector<Frame> stack;
    const auto enter = [&](const PlacesItem &folder, QList<BookmarkFolder> folders) {
        if (entered.contains(folder.id) || tags.roots.contains(folder.id))
            return;
        entered.insert(folder.id);
        if (const auto found = children.constFind(folder.id); found != children.cend())
            stack.push_back(Frame{found->first, found->second, std::move(folders)});
    };
    for (const std::size_t top : topsOf(items)) {
        enter(items[top], {});
        while (!stack.empty()) {
            Frame &frame = stack.back();
            if (frame.next == frame.end) {
                stack.pop_back();
                continue;
            }
            const PlacesItem &item = items[frame.next++];
            if (item.type == PlacesFolder) {
                QList<BookmarkFolder> folders = frame.folders;
                folders.append(bookmarkFolderOf(item));
                enter(item, std::move(folders)); // may move the stack: frame is not used after
            } else if (item.type == PlacesBookmark && item.hasPlace) {
                links.append(BookmarkLink{item.title.trimmed(),
                                          item.url,
                                          descriptions.value(item.id),
                                          tags.byPlace.value(item.place),
                                          frame.folders,
                                          {}});
            }
        }
    }
    return links;
}

qsizetype countPlacesBookmarks(SqliteDatabase &database)
{
    SqliteStatement statement = database.prepare(std::string(R"(
        WITH RECURSIVE folders(id) AS ()") + topFoldersSql
                                                 + R"(
            UNION
            SELECT b.id FROM moz_bookmarks b JOIN folders f ON b.parent = f.id
            WHERE b.type = 2 AND IFNULL(b.guid, '') <> 'tags________')
        SELECT COUNT(*) FROM moz_bookmarks b
        JOIN folders f ON b.parent = f.id
        JOIN moz_places p ON p.id = b.fk
        WHERE b.type = 1 AND p.url IS NOT NULL)");
    statement.step();
    return qsizetype(statement.columnInt(0));
}

} // namespace lorvan
