/*
 * Owns a cancel function that runs at most once; moving a handle passes that duty on and leaves
 * the source inactive.
 */
#include "bloc/Subscription.h"

#include <utility>

namespace lorvan {

Subscription::Subscription(std::function<void()> cancel)
    : m_cancel(std::move(cancel))
{
}

Subscription::Subscription(Subscription &&other) noexcept
    : m_cancel(std::exchange(other.m_cancel, {}))
{
}

Subscription &Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        cancel();
        m_cancel = std::exchange(other.m_cancel, {});
    }
    return *this;
}

Subscription::~Subscription()
{
    cancel();
}

void Subscription::cancel()
{
    // Emptied before the call, so a nested cancel() finds nothing to run.
    if (auto cancel = std::exchange(m_cancel, {}))
        cancel();
}

} // namespace lorvan
