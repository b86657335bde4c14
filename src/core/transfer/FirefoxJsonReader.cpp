#include "transfer/FirefoxJsonReader.h"

#include "transfer/JsonFields.h"
#include "transfer/TagNames.h"

#include <QHash>

#include <optional>
#include <string_view>

namespace lorvan {

namespace {

constexpr std::string_view firefoxContainerType = "text/x-moz-place-container";
constexpr std::string_view firefoxPlaceType = "text/x-moz-place";

enum class FirefoxNodeKind { Container, Place, Other };

FirefoxNodeKind firefoxKindOf(json::Value node)
{
    if (!node.isObject())
        return FirefoxNodeKind::Other;
    if (const auto type = node.member("type"); type && type->isString()) {
        if (type->toStringView() == firefoxContainerType)
            return FirefoxNodeKind::Container;
        return type->toStringView() == firefoxPlaceType ? FirefoxNodeKind::Place : FirefoxNodeKind::Other;
    }
    // Without a type, what a node holds says what it is.
    if (node.member("uri"))
        return FirefoxNodeKind::Place;
    return node.member("children") ? FirefoxNodeKind::Container : FirefoxNodeKind::Other;
}

// The folders the browser makes itself, under the names its windows show them by: the
// backups name them "menu", "toolbar", ... or, in older ones, in the user's language.
std::optional<QString> firefoxRootFolderName(std::string_view root)
{
    if (root == "bookmarksMenuFolder")
        return QStringLiteral("Bookmarks Menu");
    if (root == "toolbarFolder")
        return QStringLiteral("Bookmarks Toolbar");
    if (root == "unfiledBookmarksFolder")
        return QStringLiteral("Other Bookmarks");
    if (root == "mobileFolder")
        return QStringLiteral("Mobile Bookmarks");
    return std::nullopt;
}

template<typename Function> void forEachFirefoxChild(json::Value container, Function &&function)
{
    if (const auto children = container.member("children"); children && children->isArray()) {
        for (const json::Value child : children->elements())
            function(child);
    }
}

QString firefoxDescription(json::Value place)
{
    const auto annotations = place.member("annos");
    if (!annotations || !annotations->isArray())
        return {};
    for (const json::Value annotation : annotations->elements()) {
        if (hasText(annotation, "name", "bookmarkProperties/description"))
            return textMember(annotation, "value");
    }
    return {};
}

class FirefoxReader {
public:
    QList<BookmarkLink> read(json::Value root)
    {
        // Older backups keep tags as folders of the "tagsFolder" root, one per tag, holding
        // places that point at the tagged addresses; they are gathered before any bookmark
        // is read, wherever that root stands among the others.
        forEachFirefoxChild(root, [this](json::Value child) {
            if (hasText(child, "root", "tagsFolder"))
                gatherTags(child);
        });
        readNode(root);
        return std::move(m_links);
    }

private:
    void gatherTags(json::Value tagsFolder)
    {
        forEachFirefoxChild(tagsFolder, [this](json::Value tag) {
            if (firefoxKindOf(tag) != FirefoxNodeKind::Container)
                return;
            const QString name = textMember(tag, "title");
            forEachFirefoxChild(tag, [this, &name](json::Value place) {
                if (firefoxKindOf(place) == FirefoxNodeKind::Place)
                    addTag(m_tagsByUrl[textMember(place, "uri")], name);
            });
        });
    }

    void readNode(json::Value node)
    {
        switch (firefoxKindOf(node)) {
        case FirefoxNodeKind::Place:
            readPlace(node);
            break;
        case FirefoxNodeKind::Container:
            readContainer(node);
            break;
        case FirefoxNodeKind::Other:
            break;
        }
    }

    void readContainer(json::Value container)
    {
        bool named = true;
        if (const auto root = memberOf(container, "root"); root && root->isString()) {
            const std::string_view rootName = root->toStringView();
            if (rootName == "tagsFolder")
                return; // its places are tags, read before
            if (rootName == "placesRoot") {
                named = false; // the invisible root that holds the others
            } else {
                const auto known = firefoxRootFolderName(rootName);
                m_folders.append(BookmarkFolder{known.value_or(textMember(container, "title")), true});
            }
        } else {
            m_folders.append(BookmarkFolder{textMember(container, "title"), false});
        }
        forEachFirefoxChild(container, [this](json::Value child) { readNode(child); });
        if (named)
            m_folders.removeLast();
    }

    void readPlace(json::Value place)
    {
        BookmarkLink link;
        link.name = textMember(place, "title");
        link.url = textMember(place, "uri");
        link.notes = firefoxDescription(place);
        link.tags = tagNamesIn(textMember(place, "tags"), u',');
        for (const QString &tag : m_tagsByUrl.value(link.url))
            addTag(link.tags, tag);
        link.folders = m_folders;
        m_links.append(std::move(link));
    }

    QHash<QString, QStringList> m_tagsByUrl;
    QList<BookmarkFolder> m_folders; // the folders the node being read sits in
    QList<BookmarkLink> m_links;
};

} // namespace

bool isFirefoxJson(json::Value root)
{
    return hasText(root, "type", firefoxContainerType) || hasText(root, "root", "placesRoot");
}

QList<BookmarkLink> readFirefoxJson(json::Value root)
{
    return FirefoxReader().read(root);
}

} // namespace lorvan
