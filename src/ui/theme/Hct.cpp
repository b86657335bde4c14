/*
 * Pairs an sRGB colour with the hue, chroma and tone measured from it.
 */
#include "Hct.h"

#include "Cam16.h"
#include "ColorMath.h"
#include "HctSolver.h"

namespace lorvan {

Hct::Hct(QRgb argb)
    : m_argb(argb)
{
    const Cam16 cam = Cam16::fromArgb(argb);
    m_hue = cam.hue();
    m_chroma = cam.chroma();
    m_tone = colormath::lstarFromArgb(argb);
}

Hct Hct::from(double hue, double chroma, double tone)
{
    // The constructor measures the solved colour again, so the getters tell what was reached, not
    // what was asked.
    return Hct(HctSolver::solveToArgb(hue, chroma, tone));
}

Hct Hct::fromArgb(QRgb argb)
{
    // Rebuilding from the three channels makes the colour opaque, whatever alpha came in.
    return Hct(qRgb(qRed(argb), qGreen(argb), qBlue(argb)));
}

} // namespace lorvan
