#pragma once

#include <QChar>
#include <QStringList>
#include <QStringView>

namespace lorvan {

// How every reader of bookmark files gathers a link's tag names: without their surrounding
// blanks, empty ones dropped, each once, in the file's order.

// Adds one name, unless it is empty or already there.
void addTag(QStringList &tags, QStringView name);

// The names in a text that separates them by `separator` ("a, b" in a TAGS attribute).
QStringList tagNamesIn(QStringView text, QChar separator);

} // namespace lorvan
