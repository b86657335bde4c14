/*
 * Derives a whole colour scheme from one seed by walking a single table, whose rows tie a role's
 * name to the scheme field it fills and to the palette and tone it is read from. The name list and
 * the list of named colours walk the same table, so their order and contents agree. A new role
 * therefore needs both a field in ColorScheme and a row here; a field without a row would stay 0
 * and be absent from both lists.
 */
#include "ColorScheme.h"

#include "TonalSpotPalettes.h"

#include <array>

namespace lorvan {

namespace {

// One table row. The array size has to match the number of rows: too many rows fail to compile,
// while too few leave trailing entries with null pointers that the loops below would follow.
struct LightRole {
    const char *name;
    // A pointer to member names a field without naming an object, so the constant table can be
    // used to write to a new scheme and to read from an existing one.
    QRgb ColorScheme::*member;
    TonalPalette TonalSpotPalettes::*palette;
    // Pairs are read by the distance between their tones. White at tone 100 on tone 40 has
    // luminances 1.0 and about 0.1125, a contrast of 1.05 / 0.1625, or roughly 6.5 to 1.
    double tone;
};

// Contrast between two colours depends on their tones alone. At standard
// contrast every tone below already clears the contrast its role needs against
// the colour it sits on, whatever the seed, so each role is a fixed tone of
// one palette.
constexpr std::array<LightRole, 34> lightRoles{{
    {"primary", &ColorScheme::primary, &TonalSpotPalettes::primary, 40},
    {"onPrimary", &ColorScheme::onPrimary, &TonalSpotPalettes::primary, 100},
    {"primaryContainer", &ColorScheme::primaryContainer, &TonalSpotPalettes::primary, 90},
    {"onPrimaryContainer", &ColorScheme::onPrimaryContainer, &TonalSpotPalettes::primary, 30},
    {"secondary", &ColorScheme::secondary, &TonalSpotPalettes::secondary, 40},
    {"onSecondary", &ColorScheme::onSecondary, &TonalSpotPalettes::secondary, 100},
    {"secondaryContainer", &ColorScheme::secondaryContainer, &TonalSpotPalettes::secondary, 90},
    {"onSecondaryContainer", &ColorScheme::onSecondaryContainer, &TonalSpotPalettes::secondary, 30},
    {"tertiary", &ColorScheme::tertiary, &TonalSpotPalettes::tertiary, 40},
    {"onTertiary", &ColorScheme::onTertiary, &TonalSpotPalettes::tertiary, 100},
    {"tertiaryContainer", &ColorScheme::tertiaryContainer, &TonalSpotPalettes::tertiary, 90},
    {"onTertiaryContainer", &ColorScheme::onTertiaryContainer, &TonalSpotPalettes::tertiary, 30},
    {"error", &ColorScheme::error, &TonalSpotPalettes::error, 40},
    {"onError", &ColorScheme::onError, &TonalSpotPalettes::error, 100},
    {"errorContainer", &ColorScheme::errorContainer, &TonalSpotPalettes::error, 90},
    {"onErrorContainer", &ColorScheme::onErrorContainer, &TonalSpotPalettes::error, 30},
    {"background", &ColorScheme::background, &TonalSpotPalettes::neutral, 98},
    {"onBackground", &ColorScheme::onBackground, &TonalSpotPalettes::neutral, 10},
    {"surface", &ColorScheme::surface, &TonalSpotPalettes::neutral, 98},
    {"onSurface", &ColorScheme::onSurface, &TonalSpotPalettes::neutral, 10},
    {"surfaceVariant", &ColorScheme::surfaceVariant, &TonalSpotPalettes::neutralVariant, 90},
    {"onSurfaceVariant", &ColorScheme::onSurfaceVariant, &TonalSpotPalettes::neutralVariant, 30},
    {"outline", &ColorScheme::outline, &TonalSpotPalettes::neutralVariant, 50},
    {"outlineVariant", &ColorScheme::outlineVariant, &TonalSpotPalettes::neutralVariant, 80},
    {"shadow", &ColorScheme::shadow, &TonalSpotPalettes::neutral, 0},
    {"scrim", &ColorScheme::scrim, &TonalSpotPalettes::neutral, 0},
    {"inverseSurface", &ColorScheme::inverseSurface, &TonalSpotPalettes::neutral, 20},
    {"inverseOnSurface", &ColorScheme::inverseOnSurface, &TonalSpotPalettes::neutral, 95},
    {"inversePrimary", &ColorScheme::inversePrimary, &TonalSpotPalettes::primary, 80},
    {"surfaceContainerLowest", &ColorScheme::surfaceContainerLowest, &TonalSpotPalettes::neutral, 100},
    {"surfaceContainerLow", &ColorScheme::surfaceContainerLow, &TonalSpotPalettes::neutral, 96},
    {"surfaceContainer", &ColorScheme::surfaceContainer, &TonalSpotPalettes::neutral, 94},
    {"surfaceContainerHigh", &ColorScheme::surfaceContainerHigh, &TonalSpotPalettes::neutral, 92},
    {"surfaceContainerHighest", &ColorScheme::surfaceContainerHighest, &TonalSpotPalettes::neutral, 90},
}};

} // namespace

ColorScheme ColorScheme::lightFromSeed(QRgb seed)
{
    // Built once, as the roles share these few palettes and differ mostly in tone.
    const TonalSpotPalettes palettes = TonalSpotPalettes::fromSeed(seed);
    ColorScheme scheme;
    // The "primaryContainer" row, for instance, sets scheme.primaryContainer to
    // palettes.primary.tone(90). The parentheses are needed because a member call binds tighter
    // than the .* operator.
    for (const LightRole &role : lightRoles)
        scheme.*role.member = (palettes.*role.palette).tone(role.tone);
    return scheme;
}

QStringList ColorScheme::roleNames()
{
    // Needs no scheme, since the names come from the table alone.
    QStringList names;
    names.reserve(lightRoles.size());
    for (const LightRole &role : lightRoles)
        names.append(QLatin1String(role.name));
    return names;
}

QList<std::pair<QString, QRgb>> ColorScheme::namedColors() const
{
    QList<std::pair<QString, QRgb>> colors;
    colors.reserve(lightRoles.size());
    // Reads the fields as they are now, so a scheme that was changed by hand shows its changes,
    // and a default one answers every role with colour 0.
    for (const LightRole &role : lightRoles)
        colors.append({QLatin1String(role.name), this->*role.member});
    return colors;
}

} // namespace lorvan
