#pragma once

#include "bloc/AliveAwait.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

namespace lorvan {

// The non-template half of every state container: the signals (a template cannot declare
// them), the console report of errors that escape a handler, and the closed flag.
class BlocBase : public QObject {
    Q_OBJECT

public:
    ~BlocBase() override;

    // The container's name as the console shows it, e.g. "LoginBloc".
    const QString &name() const { return m_name; }

    // At teardown: events sent or still queued are no longer handled, and states are no
    // longer delivered. Handlers already waiting are not cancelled, but their emissions
    // are dropped.
    void close();
    bool isClosed() const { return m_closed; }

    // Handlers started and not yet finished (0 when the container is idle).
    int runningHandlers() const { return m_runningHandlers; }

signals:
    // Raised inside add(), before the handler runs, with the event's text form.
    void eventAdded(const QString &eventText);
    // Raised after the listeners of a delivered state were called, with its text form.
    void stateDelivered(const QString &stateText);

protected:
    explicit BlocBase(QString name, QObject *parent = nullptr);

    // Runs a step later on this object's event loop, after the current step has finished.
    // Steps posted from one thread run in the order they were posted.
    void post(std::function<void()> step);

    // Every wait of a handler on something outside the container goes through this: if the
    // container is destroyed meanwhile, the handler is not resumed.
    template<class T> AliveAwait<T> whileAlive(QCoro::Task<T> task) { return AliveAwait<T>(this, std::move(task)); }

    // Awaits a started handler and reports whatever escapes it; the state is left alone.
    QCoro::Task<> runGuarded(QCoro::Task<> handler);

    void reportUnhandledError(const QString &text) const;

private:
    QString m_name;
    bool m_closed = false;
    int m_runningHandlers = 0;
};

} // namespace lorvan
