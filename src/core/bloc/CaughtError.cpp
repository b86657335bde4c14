/*
 * Rethrows the exception being handled so that its type can select the text returned.
 */
#include "bloc/CaughtError.h"

#include "errors/Error.h"

#include <exception>

namespace lorvan {

QString caughtErrorText()
{
    try {
        throw;
    } catch (const std::exception &error) {
        return errorText(error);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace lorvan
