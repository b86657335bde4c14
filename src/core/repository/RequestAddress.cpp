/*
 * Joins and checks request addresses, and makes ids from outside fit to stand in their paths.
 */
#include "repository/RequestAddress.h"

#include "errors/Error.h"

#include <boost/url/parse.hpp>

namespace lorvan {

QString formRequestAddress(const QString &baseUrl, const QString &path)
{
    const QString address = baseUrl + path;
    const QByteArray utf8 = address.toUtf8();
    // The parsed result only views the bytes in utf8, which therefore has to stay a named
    // variable.
    const auto parsed = boost::urls::parse_uri(std::string_view(utf8.constData(), size_t(utf8.size())));
    if (parsed.has_error()) {
        throw UriError(QStringLiteral("The server address \"%1\" does not form a valid URL (%2).")
                           .arg(address, QString::fromStdString(parsed.error().message())));
    }
    return address;
}

QString encodePathSegment(const QString &id)
{
    // Percent-encoding leaves dots alone, so these two need their own case; "a/b" becomes "a%2Fb"
    // below.
    if (id == QLatin1String("."))
        return QStringLiteral("%2E");
    if (id == QLatin1String(".."))
        return QStringLiteral("%2E%2E");
    // Leaves exactly the unreserved characters (letters, digits, "-", ".", "_", "~") alone.
    return QString::fromLatin1(id.toUtf8().toPercentEncoding());
}

} // namespace lorvan
