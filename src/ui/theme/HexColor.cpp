/*
 * Turns a colour into six-digit hex text and back; alpha is dropped on the way out and set to
 * opaque on the way in.
 */
#include "HexColor.h"

namespace lorvan {

QString formatHexColor(QRgb argb)
{
    return QStringLiteral("#%1").arg(argb & 0xffffffu, 6, 16, QLatin1Char('0'));
}

std::optional<QRgb> parseHexColor(QStringView text)
{
    if (text.startsWith(QLatin1Char('#')))
        text = text.mid(1);
    if (text.size() != 6)
        return std::nullopt;
    // toUInt() alone would also take a sign or a 0x prefix, such as "0x12ab".
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool isHexDigit = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!isHexDigit)
            return std::nullopt;
    }
    return 0xff000000u | text.toUInt(nullptr, 16);
}

} // namespace lorvan
