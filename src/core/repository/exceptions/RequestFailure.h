#pragma once

#include "errors/Error.h"
#include "json/Value.h"

namespace lorvan {

// The server refused a request, or the session lacks what a signed-in call needs. Its
// text is "Exception: " followed by the message's text form, or the bare "Exception"
// when the message is the JSON null.
class RequestFailure : public Error {
public:
    static RequestFailure withText(const QString &message);
    static RequestFailure withJson(json::Value message);
    // A refusal by the server: the same text, and the status it answered with.
    static RequestFailure withStatus(int status, const QString &message);

    // The HTTP status of the refusal, or 0 when no answer came into it (e.g. no session).
    // Jobs read it to tell a passing overload (5xx, 429) from a final refusal.
    int status() const { return m_status; }

private:
    using Error::Error;

    int m_status = 0;
};

} // namespace lorvan
