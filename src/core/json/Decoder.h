#pragma once

#include "json/Tape.h"

#include <string_view>

namespace lorvan::json::detail {

// Strict RFC 8259 decoding into a tape. Throws FormatError with a message in plain words.
// Numbers keep their literal text, so big integers and huge exponents are accepted as
// written; an escaped lone surrogate decodes to U+FFFD. Nesting deeper than
// kMaxDepth levels is refused (RFC 8259 lets a decoder limit depth).
void decodeInto(std::string_view utf8, Tape &tape);
// The same, on the text already in tape.text, which is changed in place (and so copied
// first only if its buffer is shared).
void decodeInPlace(Tape &tape);

inline constexpr int kMaxDepth = 1000;

} // namespace lorvan::json::detail
