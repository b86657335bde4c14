#pragma once

#include "bloc/BlocBase.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace lorvan {

// A lookup the registry cannot answer: a type that was never registered, or one registered
// after the type whose factory asks for it (which would also allow cycles).
class RegistryError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Hands out one shared instance per type. Nothing is made at registration: an object comes
// into being on the first lookup of its type, through its factory, which may look up the
// types registered before its own (and so creates them first). The registry owns what it
// made; at teardown the containers among them are closed.
class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry &) = delete;
    ServiceRegistry &operator=(const ServiceRegistry &) = delete;
    ~ServiceRegistry();

    // Factory: any callable taking ServiceRegistry & and returning std::shared_ptr<T>.
    template<class T, class Factory> void registerFactory(Factory factory)
    {
        Slot slot;
        slot.order = m_slots.size();
        slot.factory = [factory = std::move(factory)](ServiceRegistry &registry) -> std::shared_ptr<void> {
            std::shared_ptr<T> made = factory(registry);
            return made;
        };
        if constexpr (std::is_base_of_v<BlocBase, T>) {
            slot.close = [](void *instance) { static_cast<T *>(instance)->close(); };
        }
        if (!m_slots.emplace(std::type_index(typeid(T)), std::move(slot)).second)
            throw RegistryError(std::string("registered twice: ") + typeid(T).name());
    }

    template<class T> std::shared_ptr<T> get()
    {
        return std::static_pointer_cast<T>(getErased(std::type_index(typeid(T))));
    }

    template<class T> bool isCreated() const
    {
        const auto found = m_slots.find(std::type_index(typeid(T)));
        return found != m_slots.end() && found->second.instance;
    }

    // The types made so far, in the order they were made.
    const std::vector<std::type_index> &createdTypes() const { return m_creationOrder; }

    // Closes every container made so far, the latest made first. They handle no more events.
    void closeAll();

private:
    struct Slot {
        size_t order = 0;
        std::function<std::shared_ptr<void>(ServiceRegistry &)> factory;
        std::function<void(void *)> close;
        std::shared_ptr<void> instance;
    };

    std::shared_ptr<void> getErased(std::type_index type);

    std::unordered_map<std::type_index, Slot> m_slots;
    std::vector<std::type_index> m_creationOrder;
    std::vector<size_t> m_factoriesRunning; // registration order of the factories under way
};

} // namespace lorvan
