#pragma once

#include <QString>

namespace lorvan {

// Text form of the exception being handled; call it only inside a catch block.
// Handlers catch errors of every kind, not only the ones derived from std::exception.
QString caughtErrorText();

} // namespace lorvan
