#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace lorvan {

// Awaits a task on behalf of a handler of `owner`. If the owner is destroyed before the
// task ends, the handler is simply not resumed: a container torn down while its handlers
// wait for the server is never touched by them again. Their frames are left behind, as
// with QCoro's own waits on a signal whose sender was deleted.
template<class T> class AliveAwait {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    // Shared by the awaiter (inside the handler's frame) and the relay that awaits the
    // task, so the relay never writes into a frame that may be gone.
    struct Outcome {
        QPointer<QObject> owner;
        std::coroutine_handle<> handler;
        std::optional<Value> value;
        std::exception_ptr error;
        bool finished = false;
        bool suspended = false;
    };

public:
    AliveAwait(QObject *owner, QCoro::Task<T> task)
        : m_task(std::move(task))
        , m_outcome(std::make_shared<Outcome>())
    {
        m_outcome->owner = owner;
    }

    bool await_ready() const noexcept { return false; }

    bool await_suspend(std::coroutine_handle<> handler)
    {
        m_outcome->handler = handler;
        relay(std::move(m_task), m_outcome); // runs at once, up to its first real wait
        if (m_outcome->finished)
            return false; // answered at once: go on without suspending
        m_outcome->suspended = true;
        return true;
    }

    T await_resume()
    {
        if (m_outcome->error)
            std::rethrow_exception(m_outcome->error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_outcome->value);
    }

private:
    static QCoro::Task<> relay(QCoro::Task<T> task, std::shared_ptr<Outcome> outcome)
    {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await task;
                outcome->value.emplace();
            } else {
                outcome->value.emplace(co_await task);
            }
        } catch (...) {
            outcome->error = std::current_exception();
        }
        outcome->finished = true;
        if (outcome->suspended && outcome->owner)
            outcome->handler.resume();
    }

    QCoro::Task<T> m_task;
    std::shared_ptr<Outcome> m_outcome;
};

} // namespace lorvan
