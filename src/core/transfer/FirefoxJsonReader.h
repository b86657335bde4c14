#pragma once

#include "json/Value.h"
#include "transfer/BookmarkLink.h"

#include <QList>

namespace lorvan {

// Firefox's bookmark backup (bookmarks-YYYY-MM-DD.json, or the unpacked .jsonlz4): nested
// objects of "type" text/x-moz-place-container (with "children"), text/x-moz-place (with
// "uri") or text/x-moz-place-separator, from the "placesRoot" down.
bool isFirefoxJson(json::Value root);

// The bookmarks with their titles, tags, descriptions (as notes) and folders; the browser's
// own folders are flagged as such. Keywords, separators and icons are not kept.
QList<BookmarkLink> readFirefoxJson(json::Value root);

} // namespace lorvan
