/*
 * Rewrites a JSON number literal as display text by moving digits around, without floating point.
 * An integer is passed through almost as it stands; any other literal is split into mantissa and
 * exponent, reduced to its significant digits and a point position, and then laid out in plain or
 * exponent form. The input must already follow the JSON grammar, as no character is checked here.
 */
#include "json/NumberText.h"

#include <cstdint>

namespace lorvan::json::detail {

namespace {

std::string integerText(std::string_view literal)
{
    if (literal == "-0")
        return "0";
    return std::string(literal);
}

// Exponent literals longer than this are not worth exact arithmetic: print them as written.
constexpr std::size_t kMaxExponentDigits = 15;

} // namespace

std::string numberText(std::string_view literal, bool isInteger)
{
    if (isInteger)
        return integerText(literal);

    const bool negative = !literal.empty() && literal.front() == '-';
    std::string_view rest = negative ? literal.substr(1) : literal;

    const std::size_t exponentAt = rest.find_first_of("eE");
    const std::string_view mantissa = rest.substr(0, exponentAt);
    std::int64_t exponent = 0;
    if (exponentAt != std::string_view::npos) {
        std::string_view exponentText = rest.substr(exponentAt + 1);
        bool exponentNegative = false;
        if (!exponentText.empty() && (exponentText.front() == '+' || exponentText.front() == '-')) {
            exponentNegative = exponentText.front() == '-';
            exponentText.remove_prefix(1);
        }
        while (exponentText.size() > 1 && exponentText.front() == '0')
            exponentText.remove_prefix(1);
        // Leading zeros are gone by now, so only significant digits count. Fifteen of them keep
        // the exponent well inside 64 bits.
        if (exponentText.size() > kMaxExponentDigits)
            return std::string(literal);
        for (char c : exponentText)
            exponent = exponent * 10 + (c - '0');
        if (exponentNegative)
            exponent = -exponent;
    }

    // The value is 0.<digits> times ten to the power of pointAt.
    const std::size_t pointInMantissa = mantissa.find('.');
    const std::string_view integerPart = mantissa.substr(0, pointInMantissa);
    const std::string_view fractionPart
        = pointInMantissa == std::string_view::npos ? std::string_view() : mantissa.substr(pointInMantissa + 1);
    std::string digits;
    digits.reserve(integerPart.size() + fractionPart.size());
    digits.append(integerPart).append(fractionPart);
    // "12.5e2" has the digits 125 and pointAt 2 + 2 = 4, which is 0.125 times 10000 and prints as
    // "1250.0".
    std::int64_t pointAt = std::int64_t(integerPart.size()) + exponent;

    std::size_t leadingZeros = 0;
    while (leadingZeros < digits.size() && digits[leadingZeros] == '0')
        ++leadingZeros;
    digits.erase(0, leadingZeros);
    // Each leading zero dropped moves the point: "0.05" goes from 005 with pointAt 1 to 5 with
    // pointAt -1. Trailing zeros leave it unchanged.
    pointAt -= std::int64_t(leadingZeros);
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();

    // Zero in any spelling ends here and loses its sign, so "-0.0e5" gives "0.0".
    if (digits.empty())
        return "0.0";

    std::string out = negative ? "-" : "";
    const std::int64_t length = std::int64_t(digits.size());
    // One digit stands before the point, so the exponent shown is pointAt - 1. 1e21 has pointAt 22
    // and takes this form; 1e-6 has pointAt -5 and is still written out.
    if (pointAt > 21 || pointAt < -5) {
        out += digits[0];
        out += '.';
        out += length > 1 ? digits.substr(1) : std::string("0");
        out += pointAt - 1 >= 0 ? "e+" : "e-";
        const std::int64_t shown = pointAt - 1 >= 0 ? pointAt - 1 : -(pointAt - 1);
        out += std::to_string(shown);
    } else if (pointAt <= 0) {
        out += "0.";
        out.append(std::size_t(-pointAt), '0');
        out += digits;
    } else if (pointAt >= length) {
        out += digits;
        out.append(std::size_t(pointAt - length), '0');
        out += ".0";
    } else {
        out.append(digits, 0, std::size_t(pointAt));
        out += '.';
        out.append(digits, std::size_t(pointAt));
    }
    return out;
}

} // namespace lorvan::json::detail
