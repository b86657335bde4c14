#pragma once

#include <QString>

#include <string>

namespace lorvan {

// The form in which two links count as the same address: the scheme and the host in lower
// case, no port where it is the scheme's default (or empty), and "/" for an empty path
// after a host. Nothing else changes: the path's case, the query, the fragment, percent
// escapes and a trailing slash all stay as written, since servers may tell them apart.
// A text that is not a URI at all comes back unchanged, so it still equals itself.
QString normaliseUrl(const QString &text);
// The same in UTF-8, for code that only compares and hashes the forms (the duplicate index):
// it saves making a QString of each.
std::string normaliseUrlUtf8(const QString &text);

} // namespace lorvan
