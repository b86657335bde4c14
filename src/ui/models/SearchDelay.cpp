#include "SearchDelay.h"

namespace lorvan {

SearchDelay::SearchDelay(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(300);
    // The timer is a member: when the holder goes, a period still running ends with it, unheard.
    connect(&m_timer, &QTimer::timeout, this, &SearchDelay::settled);
}

void SearchDelay::setValue(const QString &value)
{
    if (value == m_value)
        return;
    m_value = value;
    m_timer.start();
    emit valueChanged();
}

void SearchDelay::setQuietPeriod(int milliseconds)
{
    if (milliseconds == m_timer.interval())
        return;
    m_timer.setInterval(milliseconds);
    emit quietPeriodChanged();
}

} // namespace lorvan
