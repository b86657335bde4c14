#include "http/BrowserLikeRequest.h"

#include <QUrl>

namespace lorvan {

namespace {

// Some sites answer a client that does not look like a browser with a page of their own
// ("enable JavaScript", "access denied") instead of the real one.
const QByteArray kUserAgent = "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
                              "Chrome/120.0 Safari/537.36";

} // namespace

HttpRequest browserLikeRequest(const QString &url)
{
    HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.headers = {{"User-Agent", kUserAgent}, {"Accept", "text/html,application/xhtml+xml;q=0.9,*/*;q=0.8"}};
    return request;
}

bool isWebAddress(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"))
        && !parsed.host().isEmpty();
}

} // namespace lorvan
