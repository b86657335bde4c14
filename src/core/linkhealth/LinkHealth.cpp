/*
 * Maps a link's health to its English word; Unsure leaves the switch for the final return, which
 * also serves values outside the enum.
 */
#include "linkhealth/LinkHealth.h"

namespace lorvan {

QString healthWord(LinkHealth health)
{
    switch (health) {
    case LinkHealth::Ok:
        return QStringLiteral("OK");
    case LinkHealth::Moved:
        return QStringLiteral("Moved");
    case LinkHealth::Gone:
        return QStringLiteral("Gone");
    case LinkHealth::Failing:
        return QStringLiteral("Failing");
    case LinkHealth::Unsure:
        break;
    }
    return QStringLiteral("Unsure");
}

} // namespace lorvan
