#include "linkhealth/RetryAfter.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>

namespace lorvan {

namespace {

// The three forms of HTTP dates: "Sun, 06 Nov 1994 08:49:37 GMT" (the one to send),
// "Sunday, 06-Nov-94 08:49:37 GMT" and asctime's "Sun Nov  6 08:49:37 1994".
std::optional<QDateTime> httpDate(const QByteArray &value)
{
    // The day of the week goes: it says nothing the date does not, and a two-digit year
    // read in the wrong century would not match it.
    const QString text = QString::fromLatin1(value).simplified().section(u' ', 1);
    const QLocale c = QLocale::c();
    for (const QString &format : {QStringLiteral("dd MMM yyyy HH:mm:ss 'GMT'"),
                                  QStringLiteral("dd-MMM-yy HH:mm:ss 'GMT'"), QStringLiteral("MMM d HH:mm:ss yyyy")}) {
        QDateTime parsed = c.toDateTime(text, format);
        if (!parsed.isValid())
            continue;
        // Two-digit years are read as 19xx; the sites that still send them mean this century.
        if (parsed.date().year() < 1970)
            parsed = parsed.addYears(100);
        parsed.setTimeZone(QTimeZone::utc());
        return parsed;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::chrono::milliseconds> retryAfterWait(const QByteArray &value, const QDateTime &now)
{
    const QByteArray trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        bool fits = false;
        const qlonglong seconds = trimmed.toLongLong(&fits);
        // More digits than fit is a wait of ages: as good as the longest there is.
        return std::chrono::milliseconds(fits && seconds < 1'000'000'000 ? seconds * 1000 : 1'000'000'000'000);
    }
    if (const std::optional<QDateTime> date = httpDate(trimmed))
        return std::chrono::milliseconds(std::max<qint64>(0, now.msecsTo(*date)));
    return std::nullopt;
}

} // namespace lorvan
