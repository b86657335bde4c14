/*
 * Turns a text into links line by line, and decides only at the end whether it was a list of links
 * at all, from the share of lines that look like addresses.
 */
#include "transfer/PlainTextReader.h"

#include "transfer/BookmarkFileError.h"

#include <QStringDecoder>

namespace lorvan {

namespace {

// "scheme:rest" with no blank: what a line of such a list looks like.
bool looksLikeAddress(const QString &line)
{
    const qsizetype colon = line.indexOf(u':');
    if (colon <= 0 || !line[0].isLetter())
        return false;
    for (const QChar c : line) {
        if (c.isSpace())
            return false;
    }
    return true;
}

} // namespace

QList<BookmarkLink> readPlainTextLinks(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(utf8);
    if (decoder.hasError())
        throw BookmarkFileError(QStringLiteral("The file is not valid UTF-8 text."));
    QList<BookmarkLink> links;
    qsizetype addresses = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Trimming also drops the carriage return that a Windows line ending leaves behind.
        const QString url = line.trimmed().toString();
        // Lists kept by hand carry blank lines and "#" comments between their links.
        if (url.isEmpty() || url.startsWith(u'#'))
            continue;
        if (looksLikeAddress(url))
            ++addresses;
        links.append(BookmarkLink{url, url, QString(), {}, {}, {}});
    }
    if (links.isEmpty())
        throw BookmarkFileError(QStringLiteral("The file holds no links."));
    // Half is enough: 2 addresses in 4 lines pass, as 4 < 4 is false, but 2 in 5 do not.
    if (addresses * 2 < links.size())
        throw BookmarkFileError(QStringLiteral("The file is not a bookmark file: neither a browser export, a Lorvan "
                                               "export, nor a list of links, one per line."));
    return links;
}

} // namespace lorvan
