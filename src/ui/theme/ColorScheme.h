#pragma once

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <utility>

namespace lorvan {

// The Material Design 3 colour roles of one scheme, each an opaque colour.
struct ColorScheme {
    QRgb primary = 0;
    QRgb onPrimary = 0;
    QRgb primaryContainer = 0;
    QRgb onPrimaryContainer = 0;
    QRgb secondary = 0;
    QRgb onSecondary = 0;
    QRgb secondaryContainer = 0;
    QRgb onSecondaryContainer = 0;
    QRgb tertiary = 0;
    QRgb onTertiary = 0;
    QRgb tertiaryContainer = 0;
    QRgb onTertiaryContainer = 0;
    QRgb error = 0;
    QRgb onError = 0;
    QRgb errorContainer = 0;
    QRgb onErrorContainer = 0;
    QRgb background = 0;
    QRgb onBackground = 0;
    QRgb surface = 0;
    QRgb onSurface = 0;
    QRgb surfaceVariant = 0;
    QRgb onSurfaceVariant = 0;
    QRgb outline = 0;
    QRgb outlineVariant = 0;
    QRgb shadow = 0;
    QRgb scrim = 0;
    QRgb inverseSurface = 0;
    QRgb inverseOnSurface = 0;
    QRgb inversePrimary = 0;
    QRgb surfaceContainerLowest = 0;
    QRgb surfaceContainerLow = 0;
    QRgb surfaceContainer = 0;
    QRgb surfaceContainerHigh = 0;
    QRgb surfaceContainerHighest = 0;

    // The light "tonal spot" scheme at standard contrast.
    static ColorScheme lightFromSeed(QRgb seed);

    // Role names as above, in this order.
    static QStringList roleNames();
    // (role name, colour) in the order of roleNames().
    QList<std::pair<QString, QRgb>> namedColors() const;

    bool operator==(const ColorScheme &) const = default;
};

} // namespace lorvan
