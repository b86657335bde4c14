#pragma once

#include "json/Value.h"

#include <string_view>

// A second opinion on an input from simdjson's DOM. Throws std::logic_error when the two
// decoders disagree in a way that is not one of our documented choices: we accept numbers of
// any size and escaped lone surrogates (simdjson refuses them) and refuse nesting deeper than
// 1000 levels (simdjson allows 1024).
void compareWithSimdjson(std::string_view bytes, const lorvan::json::Value *ours, bool refusedForDepth);
