#pragma once

#include "PasswordHasher.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lorvan {

class Database;
class Transaction;

// User accounts and their sessions. Password hashing is slow on purpose, so it runs outside
// any transaction and never blocks other requests' database work.
class Accounts {
public:
    Accounts(Database &db, PasswordHasher hasher, std::chrono::seconds tokenLifetime);

    // Throws HttpError 409 when the name is taken.
    void signUp(const std::string &username, const std::string &password);
    // Answers a fresh session token, or throws HttpError 401.
    std::string logIn(const std::string &username, const std::string &password);
    // The user a bearer token belongs to, if it is known and not expired.
    std::optional<std::int64_t> findUserByToken(Transaction &tx, std::string_view token);
    // Removes the account with its sessions, entries and tags.
    void deleteUser(Transaction &tx, std::int64_t userId);

private:
    std::optional<std::int64_t> findUserId(Transaction &tx, const std::string &username);

    Database &m_db;
    PasswordHasher m_hasher;
    std::chrono::seconds m_tokenLifetime;
    std::string m_decoyHash;
};

} // namespace lorvan
