#include "registry/ServiceRegistry.h"

#include <algorithm>

namespace lorvan {

ServiceRegistry::~ServiceRegistry()
{
    closeAll();
    // Release in reverse creation order, so nothing outlives what it was made from.
    for (auto type = m_creationOrder.rbegin(); type != m_creationOrder.rend(); ++type)
        m_slots.at(*type).instance.reset();
}

void ServiceRegistry::closeAll()
{
    for (auto type = m_creationOrder.rbegin(); type != m_creationOrder.rend(); ++type) {
        Slot &slot = m_slots.at(*type);
        if (slot.close)
            slot.close(slot.instance.get());
    }
}

std::shared_ptr<void> ServiceRegistry::getErased(std::type_index type)
{
    const auto found = m_slots.find(type);
    if (found == m_slots.end())
        throw RegistryError(std::string("nothing registered for ") + type.name());
    Slot &slot = found->second;
    if (slot.instance)
        return slot.instance;

    // A factory may only ask for what was registered before its own type.
    if (!m_factoriesRunning.empty() && slot.order >= m_factoriesRunning.back())
        throw RegistryError(std::string("looked up before it may exist: ") + type.name());

    m_factoriesRunning.push_back(slot.order);
    std::shared_ptr<void> made;
    try {
        made = slot.factory(*this);
    } catch (...) {
        m_factoriesRunning.pop_back();
        throw;
    }
    m_factoriesRunning.pop_back();

    // unordered_map references stay valid across the insertions the factory may have made.
    slot.instance = made;
    m_creationOrder.push_back(type);
    return made;
}

} // namespace lorvan
