// Ids from the server written into request paths: the result is always one path segment that
// cannot climb ("." or ".."), and decoding it gives back the id; a base URL followed by such
// a path is either a URI or refused before anything is sent, never anything else.
#include "FuzzCheck.h"

#include "errors/Error.h"
#include "repository/RequestAddress.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace {

void require(bool condition, const char *what)
{
    if (!condition)
        throw std::logic_error(what);
}

} // namespace

void checkFuzzInput(std::string_view bytes)
{
    const QString id = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    const QString segment = lorvan::encodePathSegment(id);
    const QByteArray ascii = segment.toLatin1();
    require(QString::fromLatin1(ascii) == segment, "the segment is not ASCII");
    for (const char c : ascii)
        require(c != '/' && c != '?' && c != '#' && c > ' ' && c < 0x7f, "the segment holds a character that ends it");
    require(segment != "." && segment != "..", "the segment climbs");
    require(QString::fromUtf8(QByteArray::fromPercentEncoding(ascii)) == id, "the segment does not decode to the id");

    const QString address = QStringLiteral("http://127.0.0.1:1/api/entries/") + segment;
    require(lorvan::formRequestAddress(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("/api/entries/") + segment)
                == address,
            "an encoded id made the address unusable");

    // The same bytes as a base URL typed by the user: a URI or a UriError, nothing else.
    try {
        const QString joined = lorvan::formRequestAddress(id, QStringLiteral("/api/auth/login"));
        require(joined == id + QStringLiteral("/api/auth/login"),
                "the address is not the base URL followed by the path");
    } catch (const lorvan::UriError &) {
    }
}
