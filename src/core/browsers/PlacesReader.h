#pragma once

#include "storage/SqliteDatabase.h"
#include "transfer/BookmarkLink.h"

#include <QList>

namespace lorvan {

// The bookmarks of a Firefox places database (moz_bookmarks for the tree, moz_places for the
// addresses), in the browser's order: folder by folder, each by position, a folder's
// bookmarks where the folder stands. Each carries the folders it sits in (the browser's own
// top folders flagged), the tags Firefox keeps as folders under its tags root, and the
// description older profiles keep as an annotation. Throws SqliteError.
QList<BookmarkLink> readPlacesBookmarks(SqliteDatabase &database);

// How many of them there are, counted by SQLite without reading them.
qsizetype countPlacesBookmarks(SqliteDatabase &database);

} // namespace lorvan
