// The URL rule of the entry forms on arbitrary text. What it accepts must look like an
// absolute URI (a scheme, a colon, only characters a URI may hold, well-formed percent
// escapes, no fragment), and any text becomes acceptable once percent-encoded behind a scheme.
#include "FuzzCheck.h"

#include "EntryFormRules.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace {

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isHex(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool mayStandInUri(char c)
{
    static const QByteArray others = "-._~:/?[]@!$&'()*+,;=%";
    return isAlpha(c) || isDigit(c) || others.contains(c);
}

bool looksLikeAbsoluteUri(const QByteArray &text)
{
    const qsizetype colon = text.indexOf(':');
    if (colon <= 0 || !isAlpha(text.at(0)))
        return false;
    for (qsizetype i = 1; i < colon; ++i) {
        const char c = text.at(i);
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (!mayStandInUri(c))
            return false;
        if (c == '%' && (i + 2 >= text.size() || !isHex(text.at(i + 1)) || !isHex(text.at(i + 2))))
            return false;
    }
    return true;
}

void require(bool condition, const char *what)
{
    if (!condition)
        throw std::logic_error(what);
}

} // namespace

void checkFuzzInput(std::string_view bytes)
{
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    if (lorvan::isValidEntryUrl(text))
        require(looksLikeAbsoluteUri(text.toUtf8()), "accepted a text that is no absolute URI");
    require(lorvan::EntryFormRules::checkUrl(text).isEmpty() == lorvan::isValidEntryUrl(text),
            "the form's message disagrees with the rule");

    const QByteArray escaped = text.toUtf8().toPercentEncoding();
    require(lorvan::isValidEntryUrl(QStringLiteral("https://example.org/") + QString::fromLatin1(escaped)),
            "a percent-encoded path was refused");
    require(lorvan::isValidEntryUrl(QStringLiteral("x-any:") + QString::fromLatin1(escaped)),
            "a percent-encoded text behind a scheme was refused");
}
