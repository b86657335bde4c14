#pragma once

#include "bloc/Subscription.h"

#include <QObject>
#include <QString>

#include <type_traits>
#include <variant>

namespace lorvan {

// Common half of the QML faces of the state containers. `state` is the class name of the
// latest delivered state (at first, the state current when the adapter was made); QML
// redraws from it. `delivered` fires once for each state the container delivers, after
// `state` and the other properties were updated: screens react to it (a snack bar, a
// follow-up event), never to the state that was current when they appeared.
class ContainerAdapter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)

public:
    QString state() const { return m_state; }

signals:
    void stateChanged();
    void delivered(const QString &state);

protected:
    using QObject::QObject;

    template<class... States>
    static QString classNameOf(const std::variant<States...> &state)
    {
        return std::visit([](const auto &s) { return QString::fromLatin1(std::decay_t<decltype(s)>::className); }, state);
    }

    void setState(const QString &name);
    void announce(const QString &name) { emit delivered(name); }

    Subscription m_subscription;

private:
    QString m_state;
};

} // namespace lorvan
