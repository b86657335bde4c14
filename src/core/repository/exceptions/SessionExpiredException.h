#pragma once

#include "errors/Error.h"

namespace lorvan {

// The server no longer accepts the stored token (only the tag list reports this). It has
// no message of its own; its text is what the user reads if it is shown.
class SessionExpiredException : public Error {
public:
    SessionExpiredException();
};

} // namespace lorvan
