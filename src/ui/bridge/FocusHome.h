#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace lorvan {

// Marks an item that knows where the keyboard focus belongs inside it once what held the focus
// went (see FocusKeeper). The keeper tells the nearest such item by wanted(); the item's
// handler places the focus or leaves it, and the keeper sees which it did.
//   FocusHome.onWanted: function(reason) { grid.forceActiveFocus(reason) }
class FocusHomeAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QObject::QObject;

signals:
    // `reason` is a Qt::FocusReason: Tab where the focus was shown (the user was at the keyboard).
    void wanted(int reason);
};

class FocusHome : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FocusHome is an attached type: use FocusHome.onWanted")
    QML_ATTACHED(lorvan::FocusHomeAttached)

public:
    static FocusHomeAttached *qmlAttachedProperties(QObject *object);
    // The item's own, when it declared one; never made here.
    static FocusHomeAttached *of(QObject *item);
};

} // namespace lorvan
