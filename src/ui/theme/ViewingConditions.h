#pragma once

#include "ColorMath.h"

namespace lorvan {

// The surroundings under which CAM16 judges a colour, with every quantity that
// depends only on them worked out once.
struct ViewingConditions {
    colormath::Vec3 whitePoint{};
    double adaptingLuminance = 0.0;
    double backgroundLstar = 0.0;
    double surround = 0.0;
    bool discountingIlluminant = false;

    double n = 0.0;
    double aw = 0.0;
    double nbb = 0.0;
    double ncb = 0.0;
    double c = 0.0;
    double nc = 0.0;
    colormath::Vec3 rgbD{};
    double fl = 0.0;
    double flRoot = 0.0;
    double z = 0.0;

    // whitePoint in XYZ (Y = 100), adaptingLuminance in cd/m², surround from
    // 0 (dark) through 1 (dim) to 2 (average).
    static ViewingConditions make(const colormath::Vec3 &whitePoint, double adaptingLuminance, double backgroundLstar,
                                  double surround, bool discountingIlluminant);

    // sRGB's own conditions: D65, a mid-grey background, an average surround
    // and 200 lux of ambient light. The colour scheme is defined under these.
    static const ViewingConditions &standard();
};

// CAM16's cone space, from XYZ.
const colormath::Mat3 &cam16RgbFromXyz();

} // namespace lorvan
