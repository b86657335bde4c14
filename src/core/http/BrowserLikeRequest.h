#pragma once

#include "http/HttpRequest.h"

#include <QString>

namespace lorvan {

// The rules of a request made on the user's behalf to a page of the open web (a page's title,
// a check of a link): it looks like a browser's, carries no bearer token and no cookies, and
// goes to `http` and `https` addresses only, so a page cannot make us read a local file.

// A plain GET of `url` with a browser's user agent and Accept header, nothing else.
HttpRequest browserLikeRequest(const QString &url);

// Whether `url` is an `http` or `https` address with a host.
bool isWebAddress(const QString &url);

} // namespace lorvan
