/*
 * Recognises a Pocket export by its HTML title and reads its links, each under the heading that
 * comes before it. readPocketExport decodes the bytes and counts the list tags before the parser
 * runs, then lets PocketWalk go through the tree. The walk gathers the links and notes whether a
 * list was left open; that flag is judged once the walk is done, so a file cut short inside a list
 * gives an error and not a part of its links.
 */
#include "transfer/PocketReader.h"

#include "transfer/BookmarkFileError.h"
#include "transfer/GumboTree.h"
#include "transfer/HtmlText.h"
#include "transfer/TagNames.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace lorvan {

namespace {

// Pocket writes a quote in a title with a backslash before it (\' and \"); the title the
// user saw has none.
QString unescapedTitle(QString title)
{
    title.replace(QStringLiteral("\\'"), QStringLiteral("'"));
    title.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    return title;
}

// State carried along the walk. A link takes its section from the last <h1> entered, wherever the
// two sit in the tree, so enter has to be called in document order.
struct PocketWalk {
    QList<BookmarkLink> links;
    std::optional<BookmarkFolder> section; // the <h1> heading the links are under
    bool unclosedList = false;

    void enter(const GumboNode *node)
    {
        if (node->type != GUMBO_NODE_ELEMENT)
            return;
        switch (node->v.element.tag) {
        case GUMBO_TAG_H1:
            section = BookmarkFolder{textInside(node).trimmed(), false};
            // An empty heading still ends the section before it: the links that follow get no
            // folder.
            if (section->name.isEmpty())
                section.reset();
            break;
        case GUMBO_TAG_UL:
            // Gumbo leaves the end tag at length zero when it had to close the element itself, as
            // it does when the text stops before </ul>.
            if (node->v.element.original_end_tag.length == 0)
                unclosedList = true;
            break;
        case GUMBO_TAG_A:
            if (hasAttribute(node, "href")) {
                QList<BookmarkFolder> folders;
                if (section)
                    folders.append(*section);
                links.append(BookmarkLink{unescapedTitle(textInside(node)),
                                          attribute(node, "href"),
                                          QString(),
                                          tagNamesIn(attribute(node, "tags"), u','),
                                          folders,
                                          {}});
            }
            break;
        default:
            break;
        }
    }

    // Visits every node in document order.
    void walk(const GumboNode *document)
    {
        std::vector<const GumboNode *> pending{document};
        while (!pending.empty()) {
            const GumboNode *current = pending.back();
            pending.pop_back();
            enter(current);
            const GumboVector *children = current->type == GUMBO_NODE_DOCUMENT ? &current->v.document.children
                : current->type == GUMBO_NODE_ELEMENT                          ? &current->v.element.children
                                                                               : nullptr;
            if (!children)
                continue;
            // Reversed, so that the first child comes off the stack next.
            for (unsigned i = children->length; i > 0; --i)
                pending.push_back(static_cast<const GumboNode *>(children->data[i - 1]));
        }
    }
};

// A Pocket export holds its lists side by side. The parser takes minutes over lists nested
// tens of thousands deep, so such a file is refused first, from a count of the list tags.
constexpr int maxPocketListDepth = 1000;

bool nestsListsTooDeep(const QByteArray &utf8)
{
    int depth = 0;
    for (qsizetype at = utf8.indexOf('<'); at >= 0; at = utf8.indexOf('<', at + 1)) {
        const bool closing = at + 1 < utf8.size() && utf8[at + 1] == '/';
        const qsizetype name = at + (closing ? 2 : 1);
        // Setting bit 0x20 turns an ASCII capital into its small letter, so <UL and <ul both
        // match. The length test has to come first, as it keeps both reads inside the text.
        if (name + 2 > utf8.size() || (utf8[name] | 0x20) != 'u' || (utf8[name + 1] | 0x20) != 'l')
            continue;
        // A letter or digit right after the name means a longer tag name: <ul> and <ul class="x">
        // count, <ulx> does not.
        if (name + 2 < utf8.size() && std::isalnum(static_cast<unsigned char>(utf8[name + 2])))
            continue;
        // Held at zero so that stray closing tags cannot offset later opening ones: </ul></ul><ul>
        // gives 0, 0, 1.
        depth = std::max(0, depth + (closing ? -1 : 1));
        if (depth > maxPocketListDepth)
            return true;
    }
    return false;
}

} // namespace

bool isPocketExport(QByteArrayView bytes)
{
    // The title is in the head, at the very start of the file.
    const QByteArray start = bytes.first(std::min<qsizetype>(bytes.size(), 4096)).toByteArray().toLower();
    const qsizetype open = start.indexOf("<title>");
    const qsizetype close = start.indexOf("</title>", open);
    // 7 is the length of "<title>". In "<title>pocket export</title>" open is 0 and close is 20,
    // so the 13 characters from 7 on are compared. The whole title must match, apart from case and
    // outer blanks.
    return open >= 0 && close >= 0 && start.mid(open + 7, close - open - 7).trimmed() == "pocket export";
}

QList<BookmarkLink> readPocketExport(QByteArrayView bytes)
{
    const QByteArray utf8 = decodeBookmarkHtml(bytes).toUtf8();
    if (nestsListsTooDeep(utf8))
        throw BookmarkFileError(
            QStringLiteral("The file nests its lists more than %1 levels deep, which no Pocket export does.")
                .arg(maxPocketListDepth));
    const GumboOutputPtr output = parseHtml(utf8);
    PocketWalk walk;
    walk.walk(output->document);
    if (walk.unclosedList)
        throw BookmarkFileError(
            QStringLiteral("The file ends too early: it looks cut short. Export it again from Pocket."));
    return std::move(walk.links);
}

} // namespace lorvan
