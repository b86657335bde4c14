/*
 * Gives QML the texts of groupedCount, with the singular word for exactly 1, so 0 takes the
 * plural.
 */
#include "Counts.h"

#include "jobs/JobReport.h"

namespace lorvan {

QString Counts::grouped(int count)
{
    return groupedCount(count);
}

QString Counts::counted(int count, const QString &one, const QString &many)
{
    return groupedCount(count) + u' ' + (count == 1 ? one : many);
}

} // namespace lorvan
