/*
 * Gives the error its fixed text, so throwing it takes no arguments.
 */
#include "repository/exceptions/SessionExpiredException.h"

namespace lorvan {

SessionExpiredException::SessionExpiredException()
    : Error(QStringLiteral("Exception: your session has expired, please sign in again"))
{
}

} // namespace lorvan
