/*
 * Checks link texts before handing them to the desktop, and copies them to the clipboard.
 */
#include "UrlOpener.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include <boost/url/parse.hpp>

namespace lorvan {

bool UrlOpener::open(const QString &text)
{
    // Kept in a named variable because the parsed result is a view into these bytes and has to be
    // read while they still exist.
    const QByteArray utf8 = text.toUtf8();
    const auto parsed = boost::urls::parse_uri_reference(std::string_view(utf8.constData(), utf8.size()));
    // A relative reference such as "docs/page" parses but has no scheme, so it is turned away
    // here.
    if (!parsed || !parsed->has_scheme())
        return false;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    QDesktopServices::openUrl(url);
    return true;
}

int UrlOpener::openAll(const QStringList &texts)
{
    int opened = 0;
    for (const QString &text : texts)
        opened += open(text) ? 1 : 0;
    return opened;
}

void UrlOpener::copy(const QStringList &texts)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(texts.join(u'\n'));
}

} // namespace lorvan
