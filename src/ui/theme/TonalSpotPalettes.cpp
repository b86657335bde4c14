/*
 * Derives six palettes from a seed colour, of which only the hue is used.
 */
#include "TonalSpotPalettes.h"

#include "ColorMath.h"
#include "Hct.h"

namespace lorvan {

TonalSpotPalettes TonalSpotPalettes::fromSeed(QRgb seed)
{
    const double hue = Hct::fromArgb(seed).hue();
    // hue + 60 can pass 360: a seed hue of 330 gives 390, hence sanitizeDegrees().
    return TonalSpotPalettes{
        .primary = TonalPalette(hue, 36.0),
        .secondary = TonalPalette(hue, 16.0),
        .tertiary = TonalPalette(colormath::sanitizeDegrees(hue + 60.0), 24.0),
        .neutral = TonalPalette(hue, 6.0),
        .neutralVariant = TonalPalette(hue, 8.0),
        .error = TonalPalette(25.0, 84.0),
    };
}

} // namespace lorvan
