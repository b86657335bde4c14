#pragma once

#include <QString>

namespace lorvan {

// The address of a request: the base URL followed directly by the path, with nothing
// added, removed or normalised, and checked to be a URI (RFC 3986). Throws UriError when
// it is not one; the caller then sends nothing.
QString formRequestAddress(const QString &baseUrl, const QString &path);

// An id from outside written as exactly one path segment: unreserved characters stay
// as they are, everything else is percent-encoded, and "." / ".." become "%2E" / "%2E%2E"
// so that no id can climb to another path.
QString encodePathSegment(const QString &id);

} // namespace lorvan
