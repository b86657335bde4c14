/*
 * Maps an exception from a repository call to a retry decision and a text for the user, going by
 * its type and, for refused requests, by the HTTP status.
 */
#include "jobs/FailureKind.h"

#include "errors/Error.h"
#include "repository/exceptions/RequestFailure.h"
#include "repository/exceptions/SessionExpiredException.h"

namespace lorvan {

Failure classifyFailure(std::exception_ptr error)
{
    // The first matching handler wins, so specific types must stay above Error and std::exception.
    // The pointer must not be null: std::rethrow_exception requires an exception.
    try {
        std::rethrow_exception(error);
    } catch (const SessionExpiredException &expired) {
        return {FailureKind::SessionExpired, expired.text()};
    } catch (const RequestFailure &failure) {
        const int status = failure.status();
        if (status == 401)
            return {FailureKind::SessionExpired, failure.text()};
        // For example, 429 and 503 are Passing, while 404 falls through to Final.
        if (status == 429 || (status >= 500 && status <= 599))
            return {FailureKind::Passing, failure.text()};
        return {FailureKind::Final, failure.text()};
    } catch (const TransportError &failure) {
        return {FailureKind::Passing, failure.text()};
    } catch (const Error &failure) {
        return {FailureKind::Final, failure.text()};
    } catch (const std::exception &failure) {
        return {FailureKind::Final, QString::fromUtf8(failure.what())};
    } catch (...) {
        return {FailureKind::Final, QStringLiteral("An unknown error")};
    }
}

} // namespace lorvan
