#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include "SnackBarQueue.h"

namespace lorvan {

// What `SnackBar.<member>` means inside any item: the snack bars of the item's window.
//
//   SnackBar.show("Saved")
//   SnackBar.show("the passwords do not match", { error: true })
//   SnackBar.show("Do you want to delete Tag " + tag.name + "?",
//                 { action: "Delete", onAction: function() { ... }, owner: page })
//
// Options: `action` (label of the single action), `onAction` (called when it is pressed),
// `error` (red background), `owner` (the bar leaves when that object is destroyed or its
// screen is closed; give one whenever the action refers to the screen that raised it).
class SnackBarAttached : public QObject {
    Q_OBJECT
    // Known to QML, so that tools see the methods behind `SnackBar.`.
    QML_ANONYMOUS
    Q_PROPERTY(lorvan::SnackBarQueue *queue READ queue NOTIFY queueChanged)

public:
    explicit SnackBarAttached(QObject *attachee);

    SnackBarQueue *queue() const;

    Q_INVOKABLE void show(const QString &message, const QJSValue &options = QJSValue());

signals:
    void queueChanged();

private:
    QPointer<QObject> m_attachee;
};

class SnackBar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SnackBar is an attached type: use SnackBar.show(...)")
    QML_ATTACHED(lorvan::SnackBarAttached)

public:
    static SnackBarAttached *qmlAttachedProperties(QObject *object);
};

} // namespace lorvan
