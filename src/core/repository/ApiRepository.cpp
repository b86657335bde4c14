/*
 * Answers questions about the stored session by passing each one to the session store, so a store
 * that throws makes these calls throw too.
 */
#include "repository/ApiRepository.h"

#include "http/HttpClient.h"
#include "repository/SessionStore.h"

namespace lorvan {

ApiRepository::ApiRepository(std::shared_ptr<SessionStore> store, std::shared_ptr<HttpClient> http)
    : m_store(std::move(store))
    , m_http(std::move(http))
{
}

QCoro::Task<std::optional<QString>> ApiRepository::getToken()
{
    co_return co_await m_store->read(SessionKey::Token);
}

QCoro::Task<std::optional<QString>> ApiRepository::getPresavedUrl()
{
    co_return co_await m_store->read(SessionKey::Url);
}

QCoro::Task<std::optional<QString>> ApiRepository::getPresavedUsername()
{
    co_return co_await m_store->read(SessionKey::Username);
}

QCoro::Task<bool> ApiRepository::hasToken()
{
    const std::optional<QString> token = co_await m_store->read(SessionKey::Token);
    // A stored but empty text counts as a token too, since only its presence is tested.
    co_return token.has_value();
}

QCoro::Task<> ApiRepository::logout()
{
    // Only the token goes; address and username stay for the next sign-in.
    co_await m_store->remove(SessionKey::Token);
}

} // namespace lorvan
