#pragma once

#include "bloc/Bloc.h"

#include <QStringList>

#include <vector>

namespace lorvan {

// Listens to a container and keeps every delivered state, and its text form, in order.
template<class Container> class StateRecorder {
public:
    using State = std::decay_t<decltype(std::declval<Container &>().state())>;

    explicit StateRecorder(Container &container)
        : m_subscription(container.listen([this](const State &state) {
            states.push_back(state);
            texts << toText(state);
        }))
    {
    }

    std::vector<State> states;
    QStringList texts;

private:
    Subscription m_subscription;
};

} // namespace lorvan
