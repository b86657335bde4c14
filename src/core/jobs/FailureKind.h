#pragma once

#include <QString>

#include <exception>

namespace lorvan {

enum class FailureKind {
    Passing,        // the connection failed, or the server is overloaded (5xx, 429): try again
    Final,          // any other refusal: trying again would get the same answer
    SessionExpired, // 401: nothing more can be sent until the user signs in again
};

struct Failure {
    FailureKind kind;
    QString text;
};

// Sorts what a repository call threw.
Failure classifyFailure(std::exception_ptr error);

} // namespace lorvan
