/*
 * Parses a page's HTML and picks its title and description out of the tree. summarisePage visits
 * the elements in document order and hands each one to look, which keeps the first usable value of
 * each kind in Found. The choice between the plain and the og: values waits until the walk is
 * over, since either may come first in the page.
 */
#include "transfer/PageSummary.h"

#include "transfer/GumboTree.h"

#include <vector>

namespace lorvan {

namespace {

QString oneLine(const QString &text)
{
    return text.simplified();
}

QString limited(QString title)
{
    if (title.size() <= kPageTitleLimit)
        return title;
    // Leaves room for the ellipsis: a title of 301 UTF-16 units is cut to 299, and the ellipsis
    // makes it 300.
    qsizetype cut = kPageTitleLimit - 1;
    // Never half a surrogate pair: the half left over would show as a box.
    if (title.at(cut - 1).isHighSurrogate())
        --cut;
    title.truncate(cut);
    return title.trimmed() + QChar(0x2026);
}

QString textOfTitle(const GumboNode *title)
{
    QByteArray utf8;
    const GumboVector &children = title->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(children.data[i]);
        if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE)
            utf8 += child->v.text.text;
    }
    return QString::fromUtf8(utf8);
}

struct Found {
    QString title;
    QString ogTitle;
    QString description;
    QString ogDescription;
    // Kept apart from title because the first <title> counts even when it is empty: a later one
    // must not replace it, and the og: title steps in instead.
    bool titleSeen = false;
};

void look(const GumboNode *element, Found &found)
{
    if (isElement(element, GUMBO_TAG_TITLE)) {
        // The first <title> counts, as in a browser's tab; one inside an <svg> is not the page's.
        if (!found.titleSeen && element->v.element.tag_namespace == GUMBO_NAMESPACE_HTML) {
            found.titleSeen = true;
            found.title = oneLine(textOfTitle(element));
        }
        return;
    }
    if (!isElement(element, GUMBO_TAG_META))
        return;
    const QString property = attribute(element, "property").toLower();
    const QString name = attribute(element, "name").toLower();
    const QString content = oneLine(attribute(element, "content"));
    // Empty content claims nothing, so a later tag of the same kind can still fill the field.
    if (content.isEmpty())
        return;
    if (property == QStringLiteral("og:title") && found.ogTitle.isEmpty())
        found.ogTitle = content;
    else if (property == QStringLiteral("og:description") && found.ogDescription.isEmpty())
        found.ogDescription = content;
    else if (name == QStringLiteral("description") && found.description.isEmpty())
        found.description = content;
}

} // namespace

PageSummary summarisePage(const QString &html)
{
    const GumboOutputPtr output = parseHtml(html.toUtf8());
    Found found;
    // Without recursion: a page may nest its elements thousands deep.
    std::vector<const GumboNode *> pending{output->root};
    while (!pending.empty()) {
        const GumboNode *node = pending.back();
        pending.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT)
            continue;
        look(node, found);
        const GumboVector &children = node->v.element.children;
        // Pushed last to first, so that the first child is popped next; the rule that the first
        // value counts depends on this order.
        for (unsigned i = children.length; i > 0; --i)
            pending.push_back(static_cast<const GumboNode *>(children.data[i - 1]));
    }
    PageSummary summary;
    summary.title = limited(!found.title.isEmpty() ? found.title : found.ogTitle);
    summary.description = !found.description.isEmpty() ? found.description : found.ogDescription;
    return summary;
}

} // namespace lorvan
