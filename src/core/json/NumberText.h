#pragma once

#include <string>
#include <string_view>

namespace lorvan::json::detail {

// Text form of a JSON number literal, computed exactly from its digits (no rounding through a
// double). An integer literal gives its digits ("-0" gives "0"); a literal with a fraction or
// an exponent gives a decimal with at least one digit after the point ("1.50" -> "1.5",
// "1e3" -> "1000.0"). Magnitudes of 1e21 and above or below 1e-6 use an exponent form
// ("1.5e+300", "1.0e-7"); an exponent too long to compute with is kept as written.
std::string numberText(std::string_view literal, bool isInteger);

} // namespace lorvan::json::detail
