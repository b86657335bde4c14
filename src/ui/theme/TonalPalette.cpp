/*
 * Keeps a hue and a chroma and solves the colour anew for each tone.
 */
#include "TonalPalette.h"

#include "Hct.h"

namespace lorvan {

TonalPalette::TonalPalette(double hue, double chroma)
    : m_hue(hue)
    , m_chroma(chroma)
{
}

QRgb TonalPalette::tone(double tone) const
{
    return Hct::from(m_hue, m_chroma, tone).toArgb();
}

} // namespace lorvan
