/*
 * Computes the CAM16 attributes of a colour: XYZ becomes cone responses, these are adapted to the
 * viewing conditions and combined into opponent channels, and hue, lightness and chroma follow
 * from those. The order matters, since chroma needs both the hue and J, and the remaining values
 * build on them.
 */
#include "Cam16.h"

#include <cmath>
#include <numbers>

namespace lorvan {

Cam16 Cam16::fromArgb(QRgb argb, const ViewingConditions &conditions)
{
    return fromXyz(colormath::xyzFromArgb(argb), conditions);
}

Cam16 Cam16::fromXyz(const colormath::Vec3 &xyz, const ViewingConditions &vc)
{
    using std::numbers::pi;

    const colormath::Vec3 cone = colormath::multiply(xyz, cam16RgbFromXyz());
    colormath::Vec3 adapted{};
    for (int i = 0; i < 3; ++i) {
        const double discounted = vc.rgbD[i] * cone[i];
        // The power is taken of the magnitude and the sign put back afterwards, because a negative
        // base with a fractional exponent gives NaN.
        const double factor = std::pow(vc.fl * std::abs(discounted) / 100.0, 0.42);
        adapted[i] = colormath::signum(discounted) * 400.0 * factor / (factor + 27.13);
    }
    const auto [rA, gA, bA] = adapted;

    // Opponent channels: red-green and yellow-blue.
    const double a = (11.0 * rA - 12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;

    Cam16 cam;
    cam.m_hue = colormath::sanitizeDegrees(std::atan2(b, a) * 180.0 / pi);
    // A tiny negative angle plus 360 can round to exactly 360.0; this brings it back to 0 so that
    // the hue stays below 360.
    if (cam.m_hue >= 360.0)
        cam.m_hue -= 360.0;

    const double achromatic = p2 * vc.nbb;
    // A colour whose achromatic response equals vc.aw gets J = 100, and black gets 0.
    cam.m_j = 100.0 * std::pow(achromatic / vc.aw, vc.c * vc.z);
    cam.m_q = (4.0 / vc.c) * std::sqrt(cam.m_j / 100.0) * (vc.aw + 4.0) * vc.flRoot;

    const double huePrime = cam.m_hue < 20.14 ? cam.m_hue + 360.0 : cam.m_hue;
    const double eccentricity = 0.25 * (std::cos(huePrime * pi / 180.0 + 2.0) + 3.8);
    const double p1 = 50000.0 / 13.0 * eccentricity * vc.nc * vc.ncb;
    // For black, a, b and u are all 0; the 0.305 keeps the divisor above zero, so t and the chroma
    // come out as 0.
    const double t = p1 * std::sqrt(a * a + b * b) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);

    cam.m_chroma = alpha * std::sqrt(cam.m_j / 100.0);
    cam.m_m = cam.m_chroma * vc.flRoot;
    cam.m_s = 50.0 * std::sqrt(alpha * vc.c / (vc.aw + 4.0));
    return cam;
}

} // namespace lorvan
