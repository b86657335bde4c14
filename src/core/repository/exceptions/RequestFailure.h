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

private:
    using Error::Error;
};

} // namespace lorvan
