#pragma once

#include "transfer/BookmarkLink.h"

#include <QByteArrayView>
#include <QList>

namespace lorvan {

// Whether HTML is Pocket's export: a page titled "Pocket Export".
bool isPocketExport(QByteArrayView bytes);

// Reads Pocket's HTML export: <h1> sections ("Unread", "Read Archive") each followed by a
// <ul> of <li><a href="..." time_added="..." tags="a,b">title</a>. Each link's section
// becomes its folder and its tags come from the comma-separated attribute. Parsed by the
// HTML5 rules, so the raw "&" Pocket leaves in addresses reads as a browser reads it.
// Throws BookmarkFileError when the file is cut short.
QList<BookmarkLink> readPocketExport(QByteArrayView bytes);

} // namespace lorvan
