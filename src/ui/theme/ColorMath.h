#pragma once

#include <QRgb>

#include <array>

// Conversions between sRGB, linear RGB, CIE XYZ and CIE L* that the colour
// appearance code builds on. Linear RGB and XYZ are on a 0..100 scale, as the
// CAM16 formulas expect.
namespace lorvan::colormath {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

Vec3 multiply(const Vec3 &row, const Mat3 &matrix);
Mat3 multiply(const Mat3 &left, const Mat3 &right);
Mat3 invert(const Mat3 &matrix);

// Linear sRGB (D65 primaries) to XYZ.
const Mat3 &srgbToXyz();

// One 8-bit sRGB channel to linear light (0..100) and back, rounding to the nearest step.
double linearized(int channel);
int delinearized(double linear);

QRgb argbFromLinrgb(const Vec3 &linrgb);
Vec3 linrgbFromArgb(QRgb argb);
Vec3 xyzFromArgb(QRgb argb);

// CIE L* (0..100) against relative luminance Y (0..100).
double yFromLstar(double lstar);
double lstarFromY(double y);
double lstarFromArgb(QRgb argb);
// The grey whose L* is closest to the given one.
QRgb argbFromLstar(double lstar);

double sanitizeDegrees(double degrees);
double signum(double value);

} // namespace lorvan::colormath
