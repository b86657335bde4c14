/*
 * Creates and checks password hash strings with libsodium; the cost chosen in the constructor
 * affects hash() only.
 */
#include "PasswordHasher.h"

#include <sodium.h>

#include <stdexcept>

namespace lorvan {

PasswordHasher::PasswordHasher(Cost cost)
    : m_opsLimit(cost == Cost::Minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE)
    , m_memLimit(cost == Cost::Minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE)
{
}

std::string PasswordHasher::hash(const std::string &password) const
{
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), m_opsLimit, m_memLimit,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("password hashing ran out of memory");
    // The buffer is NUL-terminated text. It includes a fresh random salt, so hashing a password
    // twice gives different strings and only verify() can compare them.
    return out;
}

bool PasswordHasher::verify(const std::string &storedHash, const std::string &password) const
{
    return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

} // namespace lorvan
