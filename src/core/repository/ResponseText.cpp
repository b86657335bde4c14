#include "repository/ResponseText.h"

#include "errors/Error.h"
#include "json/Utf8.h"

#include <QByteArrayList>
#include <QStringDecoder>

#include <algorithm>

#include <array>

namespace lorvan {

namespace {

enum class Charset { Utf8, Latin1, Ascii };

struct MediaType {
    QByteArray type;                   // lower case, without parameters
    std::optional<QByteArray> charset; // lower case, unquoted
};

MediaType parseContentType(const QByteArray &contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    MediaType media{parts.value(0).trimmed().toLower(), std::nullopt};
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        media.charset = value.toLower();
        break;
    }
    return media;
}

std::optional<Charset> knownCharset(const QByteArray &name)
{
    static const std::array<const char *, 2> utf8{"utf-8", "utf8"};
    static const std::array<const char *, 11> latin1{"iso-8859-1", "iso8859-1", "iso_8859-1", "iso_8859-1:1987",
                                                     "latin1",     "latin-1",   "l1",         "iso-ir-100",
                                                     "cp819",      "ibm819",    "csisolatin1"};
    static const std::array<const char *, 11> ascii{
        "us-ascii",       "ascii", "us",     "iso646-us", "iso_646.irv:1991", "ansi_x3.4-1968",
        "ansi_x3.4-1986", "cp367", "ibm367", "csascii",   "iso-ir-6"};
    const auto among = [&name](const auto &names) {
        return std::any_of(names.begin(), names.end(), [&name](const char *candidate) { return name == candidate; });
    };
    if (among(utf8))
        return Charset::Utf8;
    if (among(latin1))
        return Charset::Latin1;
    if (among(ascii))
        return Charset::Ascii;
    return std::nullopt;
}

Charset charsetOf(const QByteArray &contentType)
{
    const MediaType media = parseContentType(contentType);
    if (media.charset)
        return knownCharset(*media.charset).value_or(Charset::Latin1);
    // JSON is UTF-8 by definition; reading it as Latin-1 would garble every non-ASCII letter.
    if (media.type == "application/json" || media.type.endsWith("+json"))
        return Charset::Utf8;
    return Charset::Latin1;
}

QString notUtf8Message()
{
    return QStringLiteral("The server's answer is not valid UTF-8 text.");
}

void requireAscii(const QByteArray &bytes)
{
    if (std::any_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) > 127; }))
        throw FormatError(QStringLiteral("The server's answer is not valid US-ASCII text."));
}

// Every Latin-1 byte is the code point of the same number: below 0x80 it is its own UTF-8
// form, above it takes two bytes.
QByteArray latin1ToUtf8(const QByteArray &latin1)
{
    const auto highBytes = std::count_if(latin1.begin(), latin1.end(),
                                         [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
    if (highBytes == 0)
        return latin1;
    QByteArray utf8(latin1.size() + qsizetype(highBytes), Qt::Uninitialized);
    char *out = utf8.data();
    for (const char byte : latin1) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            *out++ = byte;
        } else {
            *out++ = char(0xC0 | (code >> 6));
            *out++ = char(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

} // namespace

QString decodeResponseText(const HttpResponse &response)
{
    switch (charsetOf(response.contentType)) {
    case Charset::Utf8: {
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString text = decoder.decode(response.body);
        if (decoder.hasError())
            throw FormatError(notUtf8Message());
        return text;
    }
    case Charset::Ascii:
        requireAscii(response.body);
        return QString::fromLatin1(response.body);
    case Charset::Latin1:
        break;
    }
    return QString::fromLatin1(response.body);
}

// Goes from the body's bytes to UTF-8 bytes without a detour through UTF-16: a list of
// entries is tens of megabytes, and the detour cost more than the JSON decoding itself.
// A UTF-8 body goes to the decoder as it is (a byte order mark stays in, as it would in
// the text); ASCII is UTF-8 already. The decoder works inside the body's own buffer when
// the caller hands the response over.
json::Document decodeResponseJson(HttpResponse response)
{
    switch (charsetOf(response.contentType)) {
    case Charset::Utf8:
        if (!json::isValidUtf8(response.body))
            throw FormatError(notUtf8Message());
        return json::Document::decodeAdopting(std::move(response.body));
    case Charset::Ascii:
        requireAscii(response.body);
        return json::Document::decodeAdopting(std::move(response.body));
    case Charset::Latin1:
        break;
    }
    return json::Document::decodeAdopting(latin1ToUtf8(response.body));
}

} // namespace lorvan
