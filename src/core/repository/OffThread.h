#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace lorvan {

namespace detail {

template<class Value> struct OffThreadOutcome {
    std::optional<Value> value;
    std::exception_ptr error;
};

// Plain code on purpose: g++ 12 mishandles capturing lambdas inside coroutine bodies.
template<class Work> QFuture<std::shared_ptr<OffThreadOutcome<std::invoke_result_t<Work>>>> startOffThread(Work work)
{
    using Outcome = OffThreadOutcome<std::invoke_result_t<Work>>;
    return QtConcurrent::run([work = std::move(work)]() mutable {
        auto outcome = std::make_shared<Outcome>();
        try {
            outcome->value.emplace(work());
        } catch (...) {
            outcome->error = std::current_exception();
        }
        return outcome;
    });
}

template<class Value> QCoro::Task<Value> takeOutcome(QFuture<std::shared_ptr<OffThreadOutcome<Value>>> future)
{
    const std::shared_ptr<OffThreadOutcome<Value>> outcome = co_await future;
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return std::move(*outcome->value);
}

} // namespace detail

// Runs plain work (reading, decoding, parsing, planning, writing a file) on Qt's thread pool and
// resumes the caller on its own thread with the value, or with the exception the work threw.
template<class Work> QCoro::Task<std::invoke_result_t<Work>> runOffThread(Work work)
{
    return detail::takeOutcome(detail::startOffThread(std::move(work)));
}

} // namespace lorvan
