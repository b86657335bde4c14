#include "transfer/HtmlText.h"

#include "transfer/BookmarkFileError.h"

#include <QStringDecoder>

#include <optional>

namespace lorvan {

namespace {

bool isCharsetNameByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
        || c == '.' || c == ':';
}

// The charset a <meta> in the head declares. Browsers look only at the start of a file
// for it; so do we, which also keeps a huge file from being scanned twice.
std::optional<QByteArray> declaredCharset(QByteArrayView bytes)
{
    QByteArray head = bytes.first(std::min<qsizetype>(bytes.size(), 4096)).toByteArray().toLower();
    // Only the head: a link's title in the list may well contain the word.
    if (const qsizetype list = head.indexOf("<dl"); list >= 0)
        head.truncate(list);
    qsizetype at = head.indexOf("charset=");
    if (at < 0)
        return std::nullopt;
    at += 8;
    while (at < head.size() && (head[at] == '"' || head[at] == '\'' || head[at] == ' '))
        ++at;
    qsizetype end = at;
    while (end < head.size() && isCharsetNameByte(head[end]))
        ++end;
    if (end == at)
        return std::nullopt;
    return head.mid(at, end - at);
}

} // namespace

QByteArray htmlCharset(QByteArrayView bytes, const QByteArray &transportCharset)
{
    if (const auto bom = QStringConverter::encodingForData(bytes))
        return QStringConverter::nameForEncoding(*bom);
    if (!transportCharset.isEmpty())
        return transportCharset;
    if (const auto declared = declaredCharset(bytes))
        return *declared;
    return "utf-8";
}

QString decodeBookmarkHtml(QByteArrayView bytes)
{
    const QByteArray charset = htmlCharset(bytes);
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid()) {
        throw BookmarkFileError(
            QStringLiteral("The file is written in the character set \"%1\", which Lorvan cannot read.")
                .arg(QString::fromLatin1(charset)));
    }
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        throw BookmarkFileError(
            QStringLiteral("The file is not valid %1 text: it may be in another character set than the one it names.")
                .arg(QString::fromLatin1(charset).toUpper()));
    }
    return text;
}

} // namespace lorvan
