/*
 * Converts colours step by step along the chain of 8-bit sRGB, linear RGB, XYZ and L*, with the
 * small matrix and angle helpers this takes. The composite conversions only chain the single
 * steps, so the scale of 0 to 100 for linear and XYZ values has to hold in each of them.
 */
#include "ColorMath.h"

#include <algorithm>
#include <cmath>

namespace lorvan::colormath {

namespace {

// The two branches of labF() meet at this value: the cube root of 216/24389 is 6/29, and (kappa *
// epsilon + 16) / 116 = (8 + 16) / 116 is 6/29 too.
constexpr double labEpsilon = 216.0 / 24389.0;
constexpr double labKappa = 24389.0 / 27.0;

double labF(double t)
{
    return t > labEpsilon ? std::cbrt(t) : (labKappa * t + 16.0) / 116.0;
}

double labInverseF(double ft)
{
    // Testing the cube rather than `ft` lets the inverse switch branches at the same epsilon as
    // labF().
    const double ft3 = ft * ft * ft;
    return ft3 > labEpsilon ? ft3 : (116.0 * ft - 16.0) / labKappa;
}

} // namespace

Vec3 multiply(const Vec3 &row, const Mat3 &matrix)
{
    Vec3 result{};
    // Each component is the dot product of one matrix row with the vector, so in a product
    // multiply(left, right) the right matrix acts first.
    for (int i = 0; i < 3; ++i)
        result[i] = row[0] * matrix[i][0] + row[1] * matrix[i][1] + row[2] * matrix[i][2];
    return result;
}

Mat3 multiply(const Mat3 &left, const Mat3 &right)
{
    Mat3 result{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                result[i][j] += left[i][k] * right[k][j];
    return result;
}

Mat3 invert(const Mat3 &m)
{
    // These three cofactors serve both the determinant and the first column of the inverse. The
    // matrix must not be singular: a zero determinant is not caught and would yield infinities or
    // NaN.
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double determinant = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    return Mat3{{
        {c00 / determinant, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / determinant,
         (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / determinant},
        {c01 / determinant, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / determinant,
         (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / determinant},
        {c02 / determinant, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / determinant,
         (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / determinant},
    }};
}

const Mat3 &srgbToXyz()
{
    // The luminance row is the exact Rec. 709 weighting, so that a grey's Y
    // equals its linear value.
    static const Mat3 matrix{{
        {0.41233895, 0.35762064, 0.18051042},
        {0.2126, 0.7152, 0.0722},
        {0.01932141, 0.11916382, 0.95034478},
    }};
    return matrix;
}

double linearized(int channel)
{
    // The threshold is 0.0031308 * 12.92, the point where delinearized() changes formula, so both
    // directions switch at the same colour.
    const double normalized = channel / 255.0;
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

int delinearized(double linear)
{
    // Linear 50 encodes to about 0.7354, which is 187.5 of 255 and rounds to 188. Values outside
    // 0..100 end up at 0 or 255 through the clamp.
    const double normalized = linear / 100.0;
    const double encoded
        = normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    // Halves round up, which is what every reference value was produced with.
    return std::clamp(static_cast<int>(std::floor(encoded * 255.0 + 0.5)), 0, 255);
}

QRgb argbFromLinrgb(const Vec3 &linrgb)
{
    return qRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

Vec3 linrgbFromArgb(QRgb argb)
{
    return {linearized(qRed(argb)), linearized(qGreen(argb)), linearized(qBlue(argb))};
}

Vec3 xyzFromArgb(QRgb argb)
{
    return multiply(linrgbFromArgb(argb), srgbToXyz());
}

double yFromLstar(double lstar)
{
    // L* 50 gives (50 + 16) / 116 = 0.569, whose cube is 0.1842, so Y is about 18.42.
    return 100.0 * labInverseF((lstar + 16.0) / 116.0);
}

double lstarFromY(double y)
{
    return labF(y / 100.0) * 116.0 - 16.0;
}

double lstarFromArgb(QRgb argb)
{
    return lstarFromY(xyzFromArgb(argb)[1]);
}

QRgb argbFromLstar(double lstar)
{
    // A grey's Y equals its linear value, so one channel does for all three: L* 50 has Y 18.42 and
    // becomes channel 119.
    const int channel = delinearized(yFromLstar(lstar));
    return qRgb(channel, channel, channel);
}

double sanitizeDegrees(double degrees)
{
    // fmod keeps the sign of its input, hence the correction after it: -390 becomes -30 and then
    // 330.
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

double signum(double value)
{
    return value < 0.0 ? -1.0 : (value > 0.0 ? 1.0 : 0.0);
}

} // namespace lorvan::colormath
