#pragma once

#include <cstddef>
#include <string>

namespace lorvan {

// Argon2id through libsodium. The cost is kept inside each hash, so hashes made with the
// test-only minimal cost still verify after a restart with the normal one.
class PasswordHasher {
public:
    enum class Cost { Interactive, Minimal };

    explicit PasswordHasher(Cost cost = Cost::Interactive);

    std::string hash(const std::string &password) const;
    bool verify(const std::string &storedHash, const std::string &password) const;

private:
    unsigned long long m_opsLimit;
    std::size_t m_memLimit;
};

} // namespace lorvan
