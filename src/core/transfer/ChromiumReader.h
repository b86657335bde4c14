#pragma once

#include "json/Value.h"
#include "transfer/BookmarkLink.h"

#include <QList>

namespace lorvan {

// The Bookmarks file of Chrome, Chromium, Brave, Edge and Vivaldi: {"roots": {"bookmark_bar",
// "other", "synced", ...}} whose nodes are of "type" folder (with "children") or url (with
// "name" and "url").
bool isChromiumBookmarks(json::Value root);

// The bookmarks with their names, folders (the roots flagged as the browser's own) and
// descriptions as notes. Those in a trash root (Vivaldi's) are listed with the reason they
// are not imported.
QList<BookmarkLink> readChromiumBookmarks(json::Value root);

// How many bookmarks the file holds, those in the trash aside.
qsizetype countChromiumBookmarks(json::Value root);

} // namespace lorvan
