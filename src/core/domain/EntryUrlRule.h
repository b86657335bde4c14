#pragma once

#include <QString>

namespace lorvan {

// An entry's URL must be an absolute URI: a scheme, no fragment, and only characters that a
// URI may hold (a blank or a non-ASCII letter must be percent-encoded to pass). The entry
// forms and the import apply this one rule, so an imported entry is one the forms accept.
bool isValidEntryUrl(const QString &text);

} // namespace lorvan
