#pragma once

#include <QChar>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace lorvan {

// How every reader of bookmark files gathers a link's tag names: without their surrounding
// blanks, empty ones dropped, each once, in the file's order.

// Adds one name, unless it is empty or already there.
void addTag(QStringList &tags, QStringView name);

// The names of a text that is a JSON list of texts (["ai", "interp"], as Instapaper writes a
// link's tags in one cell of its table); "[]" gives none. Nothing for any other text, also
// for one that only looks like such a list ("[ai, interp]", or a list holding a number).
std::optional<QStringList> tagNamesInJsonList(QStringView text);

// The names in a text that separates them by `separator` ("a, b" in a TAGS attribute), or
// that is a JSON list of them.
QStringList tagNamesIn(QStringView text, QChar separator);

} // namespace lorvan
