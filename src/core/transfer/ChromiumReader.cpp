/*
 * Walks the tree of a browser's JSON bookmarks and either flattens it into a list of links or
 * counts them. Both walks go through the same root and child helpers and classify nodes the same
 * way, so the count equals the number of links read without a refusal. While reading, the current
 * folder path and refusal are kept as state of the reader, and each link takes a copy of them.
 */
#include "transfer/ChromiumReader.h"

#include "transfer/JsonFields.h"

#include <string_view>

namespace lorvan {

namespace {

enum class ChromiumNodeKind { Folder, Url, Other };

// A node that is no object or has another type is Other, which both walks skip along with anything
// below it.
ChromiumNodeKind chromiumKindOf(json::Value node)
{
    if (!node.isObject())
        return ChromiumNodeKind::Other;
    if (hasText(node, "type", "url"))
        return ChromiumNodeKind::Url;
    return hasText(node, "type", "folder") ? ChromiumNodeKind::Folder : ChromiumNodeKind::Other;
}

bool isChromiumTrash(std::string_view rootKey)
{
    return rootKey == "trash";
}

// The name of a root as the browsers show it, for a file that gives none.
QString chromiumRootName(std::string_view key, json::Value root)
{
    const QString name = textMember(root, "name");
    if (!name.isEmpty())
        return name;
    if (key == "bookmark_bar")
        return QStringLiteral("Bookmarks bar");
    if (key == "other")
        return QStringLiteral("Other bookmarks");
    if (key == "synced")
        return QStringLiteral("Mobile bookmarks");
    if (isChromiumTrash(key))
        return QStringLiteral("Trash");
    // An unknown root without a name is shown under its own key.
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

// Vivaldi keeps a description with a bookmark, in the node itself or among its meta_info.
QString chromiumDescription(json::Value node)
{
    // The first text that is not empty wins: the node comes before its meta_info, and in each
    // "Description" comes before "description".
    for (const std::optional<json::Value> holder : {std::optional(node), node.member("meta_info")}) {
        if (!holder)
            continue;
        for (const std::string_view key : {"Description", "description"}) {
            const QString text = textMember(*holder, key);
            if (!text.isEmpty())
                return text;
        }
    }
    return {};
}

template<typename Function> void forEachChromiumChild(json::Value folder, Function &&function)
{
    if (const auto children = folder.member("children"); children && children->isArray()) {
        for (const json::Value child : children->elements())
            function(child);
    }
}

template<typename Function> void forEachChromiumRoot(json::Value file, Function &&function)
{
    const auto roots = memberOf(file, "roots");
    if (!roots || !roots->isObject())
        return;
    for (const json::Member &root : roots->members()) {
        // Members of "roots" that are not folder nodes are passed over, so they add neither links
        // nor an error.
        if (chromiumKindOf(root.value()) == ChromiumNodeKind::Folder)
            function(root.key, root.value());
    }
}

class ChromiumReader {
public:
    QList<BookmarkLink> read(json::Value file)
    {
        forEachChromiumRoot(file, [this](std::string_view key, json::Value root) {
            // Set anew for each root, because a refusal left from the trash would otherwise mark
            // the links of the roots after it.
            m_refusal = isChromiumTrash(key) ? QStringLiteral("In the browser's trash: deleted there.") : QString();
            // Replaces the whole path, so each root starts at depth one with its flagged folder.
            m_folders = {BookmarkFolder{chromiumRootName(key, root), true}};
            forEachChromiumChild(root, [this](json::Value child) { readNode(child); });
        });
        // The list is moved out, so a reader serves for one read.
        return std::move(m_links);
    }

private:
    void readNode(json::Value node)
    {
        switch (chromiumKindOf(node)) {
        case ChromiumNodeKind::Url:
            // The link gets the path as it stands now: inside a folder "News" of a nameless
            // "bookmark_bar" root, that is "Bookmarks bar" (flagged), then "News".
            m_links.append(BookmarkLink{textMember(node, "name"),
                                        textMember(node, "url"),
                                        chromiumDescription(node),
                                        {},
                                        m_folders,
                                        m_refusal});
            break;
        case ChromiumNodeKind::Folder:
            m_folders.append(BookmarkFolder{textMember(node, "name"), false});
            forEachChromiumChild(node, [this](json::Value child) { readNode(child); });
            // Undoes the append above, so the siblings that follow this folder do not appear
            // inside it.
            m_folders.removeLast();
            break;
        case ChromiumNodeKind::Other:
            break;
        }
    }

    QString m_refusal; // for each link of the root being read
    QList<BookmarkFolder> m_folders;
    QList<BookmarkLink> m_links;
};

qsizetype countChromiumUrls(json::Value node)
{
    switch (chromiumKindOf(node)) {
    case ChromiumNodeKind::Url:
        return 1;
    case ChromiumNodeKind::Folder: {
        qsizetype count = 0;
        forEachChromiumChild(node, [&count](json::Value child) { count += countChromiumUrls(child); });
        return count;
    }
    case ChromiumNodeKind::Other:
        break;
    }
    return 0;
}

} // namespace

bool isChromiumBookmarks(json::Value root)
{
    // Looks only at the outer shape: an empty "roots" object passes and then reads as no links.
    const auto roots = memberOf(root, "roots");
    return roots && roots->isObject();
}

QList<BookmarkLink> readChromiumBookmarks(json::Value root)
{
    return ChromiumReader().read(root);
}

qsizetype countChromiumBookmarks(json::Value root)
{
    qsizetype count = 0;
    forEachChromiumRoot(root, [&count](std::string_view key, json::Value folder) {
        // Must use the same trash test as the reader, or the count would differ from what can be
        // imported.
        if (!isChromiumTrash(key))
            count += countChromiumUrls(folder);
    });
    return count;
}

} // namespace lorvan
