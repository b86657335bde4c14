#pragma once

#include "TonalPalette.h"

#include <QRgb>

namespace lorvan {

// The six palettes of the "tonal spot" scheme: calm colours keyed to the seed's
// hue whatever its own chroma, a tertiary a sixth of the circle away, and a fixed red for errors.
struct TonalSpotPalettes {
    TonalPalette primary;
    TonalPalette secondary;
    TonalPalette tertiary;
    TonalPalette neutral;
    TonalPalette neutralVariant;
    TonalPalette error;

    static TonalSpotPalettes fromSeed(QRgb seed);
};

} // namespace lorvan
