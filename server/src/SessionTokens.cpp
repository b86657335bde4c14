/*
 * Generates session tokens and computes their digests.
 */
#include "SessionTokens.h"

#include <sodium.h>

namespace lorvan::SessionTokens {

std::string makeToken()
{
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // Two digits per byte plus the terminating NUL, which the returned string leaves out.
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    sodium_memzero(bytes, sizeof bytes);
    return std::string(hex, sizeof bytes * 2);
}

Digest hashToken(std::string_view token)
{
    Digest digest;
    // No key or salt is used, so the same token gives the same digest every time.
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char *>(token.data()),
                       token.size(), nullptr, 0);
    return digest;
}

} // namespace lorvan::SessionTokens
