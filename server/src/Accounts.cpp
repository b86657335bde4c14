#include "Accounts.h"

#include "Database.h"
#include "HttpError.h"
#include "SessionTokens.h"
#include "Transaction.h"

namespace lorvan {

namespace {

std::int64_t secondsSinceEpoch()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

Accounts::Accounts(Database &db, PasswordHasher hasher, std::chrono::seconds tokenLifetime)
    : m_db(db)
    , m_hasher(hasher)
    , m_tokenLifetime(tokenLifetime)
    ,
    // Checked against when the user name is unknown, so that a wrong name takes as long to
    // refuse as a wrong password and does not reveal which names exist.
    m_decoyHash(m_hasher.hash("decoy password"))
{
}

void Accounts::signUp(const std::string &username, const std::string &password)
{
    const std::string passwordHash = m_hasher.hash(password);
    Transaction tx(m_db);
    if (findUserId(tx, username))
        throw HttpError(409, "this user name is already taken");
    m_db.prepare("INSERT INTO users (username, password_hash) VALUES (?, ?)")
        .bind(1, std::string_view(username))
        .bind(2, std::string_view(passwordHash))
        .run();
    tx.commit();
}

std::string Accounts::logIn(const std::string &username, const std::string &password)
{
    std::optional<std::int64_t> userId;
    std::string storedHash = m_decoyHash;
    {
        Transaction tx(m_db);
        auto query = m_db.prepare("SELECT id, password_hash FROM users WHERE username = ?");
        query.bind(1, std::string_view(username));
        if (query.step()) {
            userId = query.columnInt(0);
            storedHash = query.columnText(1);
        }
    }
    const bool passwordMatches = m_hasher.verify(storedHash, password);
    if (!userId || !passwordMatches)
        throw HttpError(401, "wrong user name or password");

    const std::string token = SessionTokens::makeToken();
    const auto digest = SessionTokens::hashToken(token);
    Transaction tx(m_db);
    // Drop this user's expired sessions while we are here, so the table does not grow forever.
    m_db.prepare("DELETE FROM sessions WHERE user_id = ? AND expires_at <= ?")
        .bind(1, *userId)
        .bind(2, secondsSinceEpoch())
        .run();
    m_db.prepare("INSERT INTO sessions (token_hash, user_id, expires_at) VALUES (?, ?, ?)")
        .bindBlob(1, digest.data(), digest.size())
        .bind(2, *userId)
        .bind(3, secondsSinceEpoch() + m_tokenLifetime.count())
        .run();
    tx.commit();
    return token;
}

std::optional<std::int64_t> Accounts::findUserByToken(Transaction &, std::string_view token)
{
    const auto digest = SessionTokens::hashToken(token);
    auto query = m_db.prepare("SELECT user_id FROM sessions WHERE token_hash = ? AND expires_at > ?");
    query.bindBlob(1, digest.data(), digest.size()).bind(2, secondsSinceEpoch());
    if (!query.step())
        return std::nullopt;
    return query.columnInt(0);
}

void Accounts::deleteUser(Transaction &, std::int64_t userId)
{
    // Entries, tags, their links and the sessions go with the user through ON DELETE CASCADE.
    m_db.prepare("DELETE FROM users WHERE id = ?").bind(1, userId).run();
}

std::optional<std::int64_t> Accounts::findUserId(Transaction &, const std::string &username)
{
    auto query = m_db.prepare("SELECT id FROM users WHERE username = ?");
    query.bind(1, std::string_view(username));
    if (!query.step())
        return std::nullopt;
    return query.columnInt(0);
}

} // namespace lorvan
