#pragma once

#include <QCoreApplication>

namespace lorvan {

// Runs everything already posted, and whatever those steps post in turn. Enough to finish
// handlers that wait on nothing but the in-memory session store, which answers at once.
inline void drainPostedSteps()
{
    for (int round = 0; round < 6; ++round)
        QCoreApplication::sendPostedEvents();
}

} // namespace lorvan
