#pragma once

// The four containers over one repository, the way the program wires them, with the session
// in memory. Tests point the stored URL at whichever peer the case needs.

#include "bloc/authentication/AuthenticationBloc.h"
#include "bloc/entries/EntriesBloc.h"
#include "bloc/login/LoginBloc.h"
#include "bloc/tags/TagBloc.h"
#include "http/HttpClient.h"
#include "repository/ApiRepository.h"
#include "repository/MemorySessionStore.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace lorvan::test {

// The repository and the four containers over the given session store.
struct Containers {
    explicit Containers(std::shared_ptr<SessionStore> sessionStore)
        : repository(std::make_shared<ApiRepository>(std::move(sessionStore), http))
    {
    }
    ~Containers()
    {
        for (BlocBase *bloc :
             std::initializer_list<BlocBase *>{login.get(), tags.get(), entries.get(), authentication.get()})
            bloc->close();
    }
    Containers(const Containers &) = delete;
    Containers &operator=(const Containers &) = delete;

    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
    std::shared_ptr<ApiRepository> repository;
    std::shared_ptr<AuthenticationBloc> authentication = std::make_shared<AuthenticationBloc>(repository);
    std::shared_ptr<EntriesBloc> entries = std::make_shared<EntriesBloc>(repository);
    std::shared_ptr<TagBloc> tags = std::make_shared<TagBloc>(repository, authentication, entries);
    std::shared_ptr<LoginBloc> login = std::make_shared<LoginBloc>(repository, authentication);
};

// The containers signed in to `url`, with the session in memory.
struct ContainerRig : Containers {
    explicit ContainerRig(const QString &url, const QString &token = QStringLiteral("rig-token"))
        : ContainerRig(signedIn(url, token))
    {
    }

    std::shared_ptr<MemorySessionStore> store;

private:
    explicit ContainerRig(std::shared_ptr<MemorySessionStore> memory)
        : Containers(memory)
        , store(std::move(memory))
    {
    }
    static std::shared_ptr<MemorySessionStore> signedIn(const QString &url, const QString &token)
    {
        auto memory = std::make_shared<MemorySessionStore>();
        memory->setValue(SessionKey::Url, url);
        memory->setValue(SessionKey::Username, QStringLiteral("ann"));
        memory->setValue(SessionKey::Token, token);
        return memory;
    }
};

// Keeps every state a container delivers, in order.
template<class Container> class Delivered {
public:
    using State = std::decay_t<decltype(std::declval<Container &>().state())>;

    explicit Delivered(Container &container)
        : m_subscription(container.listen([this](const State &state) { states.push_back(state); }))
    {
    }

    // The last delivered state of this class, or null.
    template<class S> const S *last() const
    {
        for (auto it = states.rbegin(); it != states.rend(); ++it) {
            if (const S *found = std::get_if<S>(&*it))
                return found;
        }
        return nullptr;
    }

    std::vector<State> states;

private:
    Subscription m_subscription;
};

} // namespace lorvan::test
