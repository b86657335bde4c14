/*
 * Computes the colour scheme once, when the Theme object is built, and copies each role into its
 * own member for QML to read. The properties are declared CONSTANT, so the members must have their
 * final values by the end of the constructor. The font families come from functions and do not
 * depend on the scheme.
 */
#include "Theme.h"

#include "ColorScheme.h"
#include "UiSetup.h"

namespace lorvan {

Theme::Theme(QObject *parent)
    : QObject(parent)
    , m_seed(QColor::fromRgb(seedColour))
{
    // Built from the same constant that fills m_seed, so the seed property and the generated roles
    // belong together.
    const ColorScheme scheme = ColorScheme::lightFromSeed(seedColour);
    // QColor::fromRgb(QRgb) ignores the alpha byte, so each role comes out opaque. A role left out
    // here would leave its member an invalid QColor.
    m_primary = QColor::fromRgb(scheme.primary);
    m_onPrimary = QColor::fromRgb(scheme.onPrimary);
    m_primaryContainer = QColor::fromRgb(scheme.primaryContainer);
    m_onPrimaryContainer = QColor::fromRgb(scheme.onPrimaryContainer);
    m_secondary = QColor::fromRgb(scheme.secondary);
    m_onSecondary = QColor::fromRgb(scheme.onSecondary);
    m_secondaryContainer = QColor::fromRgb(scheme.secondaryContainer);
    m_onSecondaryContainer = QColor::fromRgb(scheme.onSecondaryContainer);
    m_tertiary = QColor::fromRgb(scheme.tertiary);
    m_onTertiary = QColor::fromRgb(scheme.onTertiary);
    m_tertiaryContainer = QColor::fromRgb(scheme.tertiaryContainer);
    m_onTertiaryContainer = QColor::fromRgb(scheme.onTertiaryContainer);
    m_error = QColor::fromRgb(scheme.error);
    m_onError = QColor::fromRgb(scheme.onError);
    m_errorContainer = QColor::fromRgb(scheme.errorContainer);
    m_onErrorContainer = QColor::fromRgb(scheme.onErrorContainer);
    m_background = QColor::fromRgb(scheme.background);
    m_onBackground = QColor::fromRgb(scheme.onBackground);
    m_surface = QColor::fromRgb(scheme.surface);
    m_onSurface = QColor::fromRgb(scheme.onSurface);
    m_surfaceVariant = QColor::fromRgb(scheme.surfaceVariant);
    m_onSurfaceVariant = QColor::fromRgb(scheme.onSurfaceVariant);
    m_outline = QColor::fromRgb(scheme.outline);
    m_outlineVariant = QColor::fromRgb(scheme.outlineVariant);
    // Opaque like the rest, so any translucency has to be applied where the colour is drawn.
    m_shadow = QColor::fromRgb(scheme.shadow);
    m_scrim = QColor::fromRgb(scheme.scrim);
    m_inverseSurface = QColor::fromRgb(scheme.inverseSurface);
    m_inverseOnSurface = QColor::fromRgb(scheme.inverseOnSurface);
    m_inversePrimary = QColor::fromRgb(scheme.inversePrimary);
    m_surfaceContainerLowest = QColor::fromRgb(scheme.surfaceContainerLowest);
    m_surfaceContainerLow = QColor::fromRgb(scheme.surfaceContainerLow);
    m_surfaceContainer = QColor::fromRgb(scheme.surfaceContainer);
    m_surfaceContainerHigh = QColor::fromRgb(scheme.surfaceContainerHigh);
    m_surfaceContainerHighest = QColor::fromRgb(scheme.surfaceContainerHighest);
}

QString Theme::fontFamily() const
{
    // The same family that setUpQuickUi() sets as the application font; change both together.
    return QStringLiteral("Roboto");
}

QString Theme::iconFontFamily() const
{
    // Passed on from UiSetup, so that the name is written in one place.
    return iconFontFamilyName();
}

} // namespace lorvan
