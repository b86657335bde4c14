/*
 * Parses HTML into a gumbo tree that the returned pointer frees, and reads kinds, attributes and
 * text from its nodes, which stay valid only while that pointer lives.
 */
#include "transfer/GumboTree.h"

#include <vector>

namespace lorvan {

GumboOutputPtr parseHtml(const QByteArray &utf8)
{
    GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), size_t(utf8.size()));
    return GumboOutputPtr(output, [](GumboOutput *parsed) { gumbo_destroy_output(&kGumboDefaultOptions, parsed); });
}

bool isElement(const GumboNode *node, GumboTag tag)
{
    return node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag;
}

// The node must be an element, since v is a union. An attribute written without a value also gives
// an empty string; hasAttribute tells that from an absent one.
QString attribute(const GumboNode *element, const char *name)
{
    const GumboAttribute *found = gumbo_get_attribute(&element->v.element.attributes, name);
    return found ? QString::fromUtf8(found->value) : QString();
}

bool hasAttribute(const GumboNode *element, const char *name)
{
    return gumbo_get_attribute(&element->v.element.attributes, name) != nullptr;
}

QString textInside(const GumboNode *node, GumboTag skipped)
{
    QByteArray utf8;
    std::vector<const GumboNode *> pending{node};
    while (!pending.empty()) {
        const GumboNode *current = pending.back();
        pending.pop_back();
        if (current->type == GUMBO_NODE_TEXT || current->type == GUMBO_NODE_WHITESPACE
            || current->type == GUMBO_NODE_CDATA) {
            utf8 += current->v.text.text;
            continue;
        }
        // The starting node is exempt from `skipped`, so asking an element of that kind still
        // gives its own text.
        if (current->type != GUMBO_NODE_ELEMENT
            || (current != node && skipped != GUMBO_TAG_UNKNOWN && isElement(current, skipped)))
            continue;
        const GumboVector &children = current->v.element.children;
        // Pushed last to first, so the stack pops them in document order: for children a, b, c, c
        // goes in first and a comes out first.
        for (unsigned i = children.length; i > 0; --i)
            pending.push_back(static_cast<const GumboNode *>(children.data[i - 1]));
    }
    return QString::fromUtf8(utf8);
}

} // namespace lorvan
