#pragma once

#include "bloc/Subscription.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace lorvan {

// Common half of the QML faces of the state containers. Each face holds the latest state its
// container delivered (at first, the state current when the face was made) as a `status`
// enum and the data and error text of that state; `stateChanged` fires whenever it changes.
// Each face also has a `delivered(status)` signal that fires once for each state the container
// delivers, after the properties were updated: screens react to it (a snack bar, a follow-up
// event), never to the state that was current when they appeared.
class ContainerFace : public QObject {
    Q_OBJECT
    // Known to QML as the base of the faces, so that tools follow a face to QObject. The faces
    // name it with its namespace: the QML type registrar matches a base by the name written.
    QML_ANONYMOUS

signals:
    // Always emitted for a delivered state: two states of one status may carry different data.
    void stateChanged();

protected:
    using QObject::QObject;

    Subscription m_subscription;
};

} // namespace lorvan
