/*
 * Works out the CAM16 quantities that depend on the surroundings alone, so that colour conversions
 * can reuse them. make() goes from the white point's cone responses to the adaptation factors,
 * then to the luminance and background factors, and last to the white's achromatic response, which
 * builds on them. standard() fills one shared set on first use.
 */
#include "ViewingConditions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lorvan {

namespace {

double lerp(double from, double to, double amount)
{
    return from + (to - from) * amount;
}

} // namespace

const colormath::Mat3 &cam16RgbFromXyz()
{
    static const colormath::Mat3 matrix{{
        {0.401288, 0.650173, -0.051461},
        {-0.250268, 1.204414, 0.045854},
        {-0.002079, 0.048952, 0.953127},
    }};
    return matrix;
}

ViewingConditions ViewingConditions::make(const colormath::Vec3 &whitePoint, double adaptingLuminance,
                                          double backgroundLstar, double surround, bool discountingIlluminant)
{
    ViewingConditions vc;
    vc.whitePoint = whitePoint;
    vc.adaptingLuminance = adaptingLuminance;
    // A pitch-black background would make the induction factors blow up.
    vc.backgroundLstar = std::max(0.1, backgroundLstar);
    vc.surround = surround;
    vc.discountingIlluminant = discountingIlluminant;

    const colormath::Vec3 rgbW = colormath::multiply(whitePoint, cam16RgbFromXyz());

    // A surround of 2 gives f = 1.0 and c = 0.69, and 1 gives f = 0.9 and c = 0.59, where the two
    // branches meet.
    const double f = 0.8 + surround / 10.0;
    vc.c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0) : lerp(0.525, 0.59, (f - 0.8) * 10.0);
    vc.nc = f;

    double d = discountingIlluminant ? 1.0 : f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    d = std::clamp(d, 0.0, 1.0);
    // With d = 1 each channel of the white is scaled to 100; with d = 0 the factor is 1 and
    // nothing changes.
    for (int i = 0; i < 3; ++i)
        vc.rgbD[i] = d * (100.0 / rgbW[i]) + 1.0 - d;

    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    vc.fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    vc.flRoot = std::pow(vc.fl, 0.25);

    vc.n = colormath::yFromLstar(vc.backgroundLstar) / whitePoint[1];
    vc.z = 1.48 + std::sqrt(vc.n);
    vc.nbb = 0.725 / std::pow(vc.n, 0.2);
    vc.ncb = vc.nbb;

    colormath::Vec3 rgbA{};
    for (int i = 0; i < 3; ++i) {
        const double factor = std::pow(vc.fl * vc.rgbD[i] * rgbW[i] / 100.0, 0.42);
        rgbA[i] = 400.0 * factor / (factor + 27.13);
    }
    vc.aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * vc.nbb;
    return vc;
}

const ViewingConditions &ViewingConditions::standard()
{
    // L* 50 has a Y of about 18.4, so the adapting luminance comes to about 11.7 cd/m².
    static const ViewingConditions conditions = make(
        {95.047, 100.0, 108.883}, 200.0 / std::numbers::pi * colormath::yFromLstar(50.0) / 100.0, 50.0, 2.0, false);
    return conditions;
}

} // namespace lorvan
