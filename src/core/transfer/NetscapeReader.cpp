#include "transfer/NetscapeReader.h"

#include "transfer/BookmarkFileError.h"
#include "transfer/GumboTree.h"
#include "transfer/HtmlText.h"
#include "transfer/TagNames.h"

#include <cctype>
#include <memory>
#include <optional>
#include <vector>

namespace lorvan {

namespace {

// The text inside a node, without the text of nested lists (a folder's <DD> description
// can hold the folder's whole <DL>).
QString textOf(const GumboNode *node)
{
    return textInside(node, GUMBO_TAG_DL);
}

// A description runs to the next line's <DT>; the line break and the indentation before that
// tag belong to the file's layout, not to the notes.
QString notesOf(const GumboNode *dd)
{
    QString text = textOf(dd);
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    if (end > 0 && text[end - 1] == u'\n')
        text.truncate(end - 1);
    return text;
}

bool isBrowserRootFolder(const GumboNode *heading, const QString &name, bool topLevel)
{
    if (hasAttribute(heading, "personal_toolbar_folder") || hasAttribute(heading, "unfiled_bookmarks_folder"))
        return true;
    if (!topLevel)
        return false;
    static const QStringList rootNames = {
        QStringLiteral("Bookmarks bar"),  QStringLiteral("Bookmarks Toolbar"), QStringLiteral("Other bookmarks"),
        QStringLiteral("Bookmarks Menu"), QStringLiteral("Mobile bookmarks"),  QStringLiteral("Favorites bar"),
        QStringLiteral("Favourites bar"), QStringLiteral("Other favorites"),   QStringLiteral("Other favourites"),
        QStringLiteral("Favorites"),      QStringLiteral("Bookmarks"),
    };
    return rootNames.contains(name.trimmed(), Qt::CaseInsensitive);
}

// Walks the tree in document order, keeping the folders open at each point.
class TreeWalk {
public:
    QList<BookmarkLink> links;
    int lists = 0;
    bool unclosedList = false;

    void walk(const GumboNode *root)
    {
        struct Frame {
            const GumboNode *node;
            unsigned next;
            bool openedFolder;
        };
        std::vector<Frame> stack;
        stack.push_back({root, 0, enter(root)});
        while (!stack.empty()) {
            Frame &top = stack.back();
            const bool hasChildren = top.node->type == GUMBO_NODE_ELEMENT || top.node->type == GUMBO_NODE_DOCUMENT;
            const GumboVector *children = !hasChildren  ? nullptr
                : top.node->type == GUMBO_NODE_DOCUMENT ? &top.node->v.document.children
                                                        : &top.node->v.element.children;
            if (children && top.next < children->length) {
                const GumboNode *child = static_cast<const GumboNode *>(children->data[top.next++]);
                const bool opened = enter(child);
                stack.push_back({child, 0, opened});
                continue;
            }
            if (top.openedFolder)
                m_folders.removeLast();
            stack.pop_back();
        }
    }

private:
    // Returns whether the node opened a folder that ends with it.
    bool enter(const GumboNode *node)
    {
        if (node->type != GUMBO_NODE_ELEMENT)
            return false;
        switch (node->v.element.tag) {
        case GUMBO_TAG_A:
            if (!hasAttribute(node, "href"))
                return false;
            links.append(BookmarkLink{textOf(node),
                                      attribute(node, "href"),
                                      QString(),
                                      tagNamesIn(attribute(node, "tags"), u','),
                                      m_folders,
                                      {}});
            m_lastLinkOpen = true;
            m_pendingFolder.reset();
            return false;
        case GUMBO_TAG_H3: {
            const QString name = textOf(node);
            m_pendingFolder = BookmarkFolder{name, isBrowserRootFolder(node, name, m_folders.isEmpty())};
            m_lastLinkOpen = false;
            return false;
        }
        case GUMBO_TAG_DD:
            if (m_lastLinkOpen && !links.isEmpty())
                links.last().notes = notesOf(node);
            m_lastLinkOpen = false;
            return false;
        case GUMBO_TAG_DL:
            ++lists;
            if (node->v.element.original_end_tag.length == 0)
                unclosedList = true;
            m_lastLinkOpen = false;
            if (m_pendingFolder) {
                m_folders.append(*m_pendingFolder);
                m_pendingFolder.reset();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

    QList<BookmarkFolder> m_folders;
    std::optional<BookmarkFolder> m_pendingFolder;
    bool m_lastLinkOpen = false;
};

// Real exports nest their folders a few levels deep. Building the tree of a file nested
// tens of thousands of lists deep takes the parser minutes, so such a file is refused first,
// from a count of the list tags alone.
constexpr int maxListDepth = 1000;

bool nestsTooDeep(const QByteArray &utf8)
{
    int depth = 0;
    for (qsizetype at = utf8.indexOf('<'); at >= 0; at = utf8.indexOf('<', at + 1)) {
        const bool closing = at + 1 < utf8.size() && utf8[at + 1] == '/';
        const qsizetype name = at + (closing ? 2 : 1);
        if (name + 2 > utf8.size() || (utf8[name] | 0x20) != 'd' || (utf8[name + 1] | 0x20) != 'l')
            continue;
        if (name + 2 < utf8.size() && std::isalnum(static_cast<unsigned char>(utf8[name + 2])))
            continue;
        depth += closing ? -1 : 1;
        if (depth > maxListDepth)
            return true;
    }
    return false;
}

} // namespace

QList<BookmarkLink> readNetscapeBookmarks(QByteArrayView bytes)
{
    const QByteArray utf8 = decodeBookmarkHtml(bytes).toUtf8();
    if (nestsTooDeep(utf8))
        throw BookmarkFileError(
            QStringLiteral("The file nests its folders more than %1 levels deep, which no browser export does.")
                .arg(maxListDepth));
    const GumboOutputPtr output = parseHtml(utf8);
    TreeWalk walk;
    walk.walk(output->document);
    if (walk.lists == 0)
        throw BookmarkFileError(QStringLiteral("The file holds no list of bookmarks."));
    if (walk.unclosedList)
        throw BookmarkFileError(
            QStringLiteral("The file ends too early: it looks cut short. Export it again from the browser."));
    return std::move(walk.links);
}

} // namespace lorvan
