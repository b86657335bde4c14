#include "UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

#include <boost/url/parse.hpp>

namespace lorvan {

bool UrlOpener::open(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const auto parsed = boost::urls::parse_uri_reference(std::string_view(utf8.constData(), utf8.size()));
    if (!parsed || !parsed->has_scheme())
        return false;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    QDesktopServices::openUrl(url);
    return true;
}

} // namespace lorvan
