#pragma once

#include "bloc/BlocBase.h"
#include "bloc/Subscription.h"
#include "bloc/ValueClass.h"

#include <QCoroTask>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace lorvan {

// A state container: events in, states out.
//
// - add() never runs a handler inside the call; handlers start later, in the order sent.
// - Handlers are coroutines, one per event class. They are not queued behind one another:
//   while one waits, later events start their own handlers.
// - emitState() ignores a state equal to the current one, except for the very first emission.
// - Listeners get each delivered state once, in order, after the emitting step, and never
//   the state that was current when they subscribed (they read that one with state()).
// - What escapes a handler goes to the console; the state stays as it was.
template<class Event, class State> class Bloc : public BlocBase {
public:
    using Listener = std::function<void(const State &)>;

    const State &state() const { return m_state; }

    void add(Event event)
    {
        if (isClosed())
            return;
        emit eventAdded(toText(event));
        post([this, event = std::move(event)]() mutable { dispatch(std::move(event)); });
    }

    [[nodiscard]] Subscription listen(Listener listener)
    {
        const quint64 id = ++m_listenerIds;
        m_listeners->push_back({id, m_emissions, std::move(listener)});
        std::weak_ptr<ListenerTable> table = m_listeners;
        return Subscription([table, id] {
            if (auto listeners = table.lock())
                std::erase_if(*listeners, [id](const ListenerSlot &slot) { return slot.id == id; });
        });
    }

protected:
    Bloc(QString name, State initialState, QObject *parent = nullptr)
        : BlocBase(std::move(name), parent)
        , m_state(std::move(initialState))
    {
    }

    // Registers the handler of one event class: a member coroutine of the container that
    // takes its event by value.
    template<class Owner, class E> void on(QCoro::Task<> (Owner::*handler)(E))
    {
        auto &slot = m_handlers[variantIndex<E, Event>];
        Q_ASSERT_X(!slot, "Bloc::on", "one handler per event class");
        Owner *owner = static_cast<Owner *>(this);
        slot = [owner, handler](Event event) { return (owner->*handler)(std::get<E>(std::move(event))); };
    }

    void emitState(State state)
    {
        if (isClosed())
            return;
        if (m_emitted && state == m_state)
            return;
        m_state = state;
        m_emitted = true;
        const quint64 emission = ++m_emissions;
        post([this, emission, state = std::move(state)] { deliver(emission, state); });
    }

private:
    struct ListenerSlot {
        quint64 id;
        quint64 subscribedAfter; // the emission current when it subscribed
        Listener listener;
    };
    using ListenerTable = std::vector<ListenerSlot>;

    void dispatch(Event event)
    {
        if (isClosed())
            return;
        const auto &handler = m_handlers[event.index()];
        if (!handler) {
            reportUnhandledError(QStringLiteral("no handler for ") + toText(event));
            return;
        }
        // Both tasks start at once; dropping them leaves the coroutines to finish on their own.
        runGuarded(handler(std::move(event)));
    }

    void deliver(quint64 emission, const State &state)
    {
        if (isClosed())
            return;
        // A listener may cancel itself or others while being called: walk a list of ids and
        // look each one up again, calling a copy of its function.
        std::vector<quint64> ids;
        ids.reserve(m_listeners->size());
        for (const auto &slot : *m_listeners) {
            if (slot.subscribedAfter < emission)
                ids.push_back(slot.id);
        }
        for (quint64 id : ids) {
            Listener listener;
            for (const auto &slot : *m_listeners) {
                if (slot.id == id) {
                    listener = slot.listener;
                    break;
                }
            }
            if (listener)
                listener(state);
        }
        emit stateDelivered(toText(state));
    }

    State m_state;
    bool m_emitted = false;
    quint64 m_emissions = 0;
    quint64 m_listenerIds = 0;
    std::array<std::function<QCoro::Task<>(Event)>, std::variant_size_v<Event>> m_handlers;
    std::shared_ptr<ListenerTable> m_listeners = std::make_shared<ListenerTable>();
};

} // namespace lorvan
