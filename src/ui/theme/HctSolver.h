#pragma once

#include <QRgb>

namespace lorvan {

// Finds the sRGB colour with a given CAM16 hue and chroma and a given L*.
// When that chroma is out of the sRGB gamut at that hue and L*, the answer is
// the most colourful in-gamut colour with the same hue and L*.
class HctSolver {
public:
    static QRgb solveToArgb(double hueDegrees, double chroma, double lstar);
};

} // namespace lorvan
