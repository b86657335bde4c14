/*
 * Supplies fitAddresses with a measure of text width in the given font, leaving the shortening to
 * it.
 */
#include "AddressText.h"

#include "AddressFit.h"

#include <QFontMetricsF>

namespace lorvan {

QString AddressText::fitted(const QString &line, const QFont &font, qreal width)
{
    const QFontMetricsF metrics(font);
    return fitAddresses(line, width, [&](const QString &text) { return metrics.horizontalAdvance(text); });
}

} // namespace lorvan
