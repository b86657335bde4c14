#pragma once

#include <QByteArray>
#include <QString>

#include <gumbo.h>

#include <memory>

namespace lorvan {

// The few steps every reader of HTML here takes through gumbo's tree: parse UTF-8 text by
// the HTML5 rules (as a browser does), and look at an element's kind and attributes.
using GumboOutputPtr = std::unique_ptr<GumboOutput, void (*)(GumboOutput *)>;

GumboOutputPtr parseHtml(const QByteArray &utf8);
bool isElement(const GumboNode *node, GumboTag tag);
QString attribute(const GumboNode *element, const char *name); // empty when absent
bool hasAttribute(const GumboNode *element, const char *name);
// All the text inside a node, in document order, leaving out what lies inside nested elements
// of the kind `skipped` (GUMBO_TAG_UNKNOWN: nothing is left out). Walked without recursion:
// files may nest deeply.
QString textInside(const GumboNode *node, GumboTag skipped = GUMBO_TAG_UNKNOWN);

} // namespace lorvan
