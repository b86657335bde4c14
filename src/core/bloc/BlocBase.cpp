/*
 * Queues a container's steps on its event loop and wraps its handlers, so that an escaping
 * exception becomes a console line.
 */
#include "bloc/BlocBase.h"

#include "bloc/CaughtError.h"

#include <QMetaObject>

#include <utility>

namespace lorvan {

BlocBase::BlocBase(QString name, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
{
}

BlocBase::~BlocBase() = default;

void BlocBase::close()
{
    m_closed = true;
}

void BlocBase::post(std::function<void()> step)
{
    // Queued even when called from the object's own thread, so add() and emitState() return before
    // their step runs.
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

QCoro::Task<> BlocBase::runGuarded(QCoro::Task<> handler)
{
    ++m_runningHandlers;
    try {
        co_await handler;
    } catch (...) {
        reportUnhandledError(caughtErrorText());
    }
    // Reached after success and after a caught error alike, so a failed handler does not stay
    // counted.
    --m_runningHandlers;
}

void BlocBase::reportUnhandledError(const QString &text) const
{
    // One console line per error, whatever the error text holds.
    QString line = QStringLiteral("Unhandled error in %1: %2").arg(m_name, text);
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    qWarning("%s", qUtf8Printable(line));
}

} // namespace lorvan
