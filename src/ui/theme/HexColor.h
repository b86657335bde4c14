#pragma once

#include <QRgb>
#include <QString>
#include <QStringView>

#include <optional>

namespace lorvan {

// "#rrggbb" in lower case; alpha is left out.
QString formatHexColor(QRgb argb);

// Reads "#rrggbb" (the "#" may be left out) as an opaque colour.
std::optional<QRgb> parseHexColor(QStringView text);

} // namespace lorvan
