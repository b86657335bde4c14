// Response bodies in any character set: the first line of the input is the content type, the
// rest the body. Whatever the content type names, the text is one of three readings of the
// bytes (UTF-8, Latin-1, US-ASCII), and a body is refused only when its bytes are not valid
// in the reading chosen. UTF-8 validity is judged here independently (RFC 3629).
#include "FuzzCheck.h"

#include "errors/Error.h"
#include "http/HttpResponse.h"
#include "repository/ResponseText.h"

#include <QList>

#include <optional>
#include <stdexcept>

namespace {

// The code points of well-formed UTF-8, or nothing: no overlong forms, no surrogates,
// nothing above U+10FFFF.
std::optional<std::u32string> decodeUtf8(std::string_view bytes)
{
    std::u32string points;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
        const unsigned char lead = byte(i);
        int length = 0;
        char32_t point = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1, point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, point = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, point = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, point = lead & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + length > bytes.size())
            return std::nullopt;
        for (int k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80)
                return std::nullopt;
            point = (point << 6) | (byte(i + k) & 0x3F);
        }
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return std::nullopt;
        points.push_back(point);
        i += length;
    }
    return points;
}

std::u32string pointsOf(const QString &text)
{
    std::u32string points;
    for (const char32_t point : text.toUcs4())
        points.push_back(point);
    return points;
}

void require(bool condition, const char *what)
{
    if (!condition)
        throw std::logic_error(what);
}

} // namespace

void checkFuzzInput(std::string_view bytes)
{
    const std::size_t lineEnd = bytes.find('\n');
    lorvan::HttpResponse response;
    response.status = 200;
    response.contentType = QByteArray(bytes.data(), qsizetype(std::min(lineEnd, bytes.size())));
    if (lineEnd != std::string_view::npos)
        response.body = QByteArray(bytes.data() + lineEnd + 1, qsizetype(bytes.size() - lineEnd - 1));
    const std::string_view body(response.body.constData(), std::size_t(response.body.size()));

    std::u32string latin1;
    bool ascii = true;
    for (const char c : body) {
        latin1.push_back(static_cast<unsigned char>(c));
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    const std::optional<std::u32string> utf8 = decodeUtf8(body);
    // A leading byte order mark may be kept or dropped; both are readings of the bytes.
    const auto isUtf8Reading = [&utf8](const std::u32string &text) {
        if (!utf8)
            return false;
        return text == *utf8 || (!utf8->empty() && (*utf8)[0] == 0xFEFF && text == utf8->substr(1));
    };

    try {
        const std::u32string text = pointsOf(lorvan::decodeResponseText(response));
        if (ascii)
            require(text == latin1, "an ASCII body read as something other than its bytes");
        else
            require(text == latin1 || isUtf8Reading(text), "the text is no reading of the body's bytes");
    } catch (const lorvan::FormatError &) {
        require(!ascii, "an ASCII body was refused");
    }

    // Decoding further as JSON may fail, but only with the program's own errors.
    try {
        lorvan::decodeResponseJson(response);
    } catch (const lorvan::Error &) {
    }
}
