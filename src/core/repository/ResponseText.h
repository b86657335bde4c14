#pragma once

#include "http/HttpResponse.h"
#include "json/Document.h"

#include <QString>

namespace lorvan {

// The response body as text, in the character set its content type names: UTF-8,
// Latin-1 or US-ASCII under their usual names. JSON media types ("application/json",
// "...+json") that name no charset are UTF-8; anything else without a known charset is
// Latin-1. Throws FormatError for bytes that are not valid in that character set.
QString decodeResponseText(const HttpResponse &response);

// The response body decoded as above and then as JSON. Throws FormatError. Pass the
// response with std::move when it is no longer needed: the body is then decoded in place.
json::Document decodeResponseJson(HttpResponse response);

} // namespace lorvan
