#pragma once

#include "json/Value.h"
#include "transfer/BookmarkLink.h"

#include <QList>

namespace lorvan {

// Pinboard's JSON export: [{"href", "description" (the name), "extended" (the notes),
// "tags" (names separated by spaces), ...}]; other members are not kept.
bool isPinboardJson(json::Value root);

// Throws BookmarkFileError for an item of the list that is no bookmark at all.
QList<BookmarkLink> readPinboardJson(json::Value root);

} // namespace lorvan
