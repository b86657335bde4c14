#pragma once

#include "json/Value.h"

#include <QString>

namespace lorvan::json {

// The text a person reads for a decoded value: strings bare, true/false/null, integers as
// their exact digits, other numbers as a decimal with at least one digit after the point,
// arrays as "[a, b]" and objects as "{key: value, key2: value2}" with keys and strings bare.
// An object reads as a map: a repeated key appears once, in its first place, with its last value.
QString textForm(Value value);

} // namespace lorvan::json
