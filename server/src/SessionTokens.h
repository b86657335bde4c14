#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lorvan {

// Session tokens: 256 random bits sent to the client as 64 hex digits. The database keeps
// only a hash of them, so a copied database file does not let anyone in.
namespace SessionTokens {

using Digest = std::array<unsigned char, 32>;

std::string makeToken();
Digest hashToken(std::string_view token);

} // namespace SessionTokens

} // namespace lorvan
