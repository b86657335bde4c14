/*
 * Turns the end of an asynchronous call into plain data, so that a test can compare a failure
 * instead of catching it. outcomeOf runs the task, drops its result and names the first matching
 * error type.
 */
#pragma once

#include "errors/Error.h"
#include "repository/exceptions/RequestFailure.h"
#include "repository/exceptions/SessionExpiredException.h"

#include "TaskRunner.h"

#include <QString>

namespace lorvan::test {

// How a repository call ended: "success", or the kind of error and its text.
struct Outcome {
    QString kind;
    QString text;
};

// The clauses are tried from top to bottom, so Error has to stay last: placed earlier, it would
// take the types derived from it. Exceptions of other types pass through to the caller.
template<typename T> Outcome outcomeOf(QCoro::Task<T> task)
{
    try {
        runToEnd(std::move(task));
        return {QStringLiteral("success"), {}};
    } catch (const RequestFailure &error) {
        return {QStringLiteral("RequestFailure"), error.text()};
    } catch (const SessionExpiredException &error) {
        return {QStringLiteral("SessionExpiredException"), error.text()};
    } catch (const UriError &error) {
        return {QStringLiteral("UriError"), error.text()};
    } catch (const TransportError &error) {
        return {QStringLiteral("TransportError"), error.text()};
    } catch (const FormatError &error) {
        return {QStringLiteral("FormatError"), error.text()};
    } catch (const TypeError &error) {
        return {QStringLiteral("TypeError"), error.text()};
    } catch (const StoreError &error) {
        return {QStringLiteral("StoreError"), error.text()};
    } catch (const Error &error) {
        return {QStringLiteral("Error"), error.text()};
    }
}

} // namespace lorvan::test
