#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "SnackBarQueue.h"

namespace lorvan {

// The snack bars of the window, for any item however deep:
//
//   SnackBar.show("Saved")
//   SnackBar.show("the passwords do not match", { error: true })
//   SnackBar.show("Do you want to delete Tag " + tag.name + "?",
//                 { action: "Delete", onAction: function() { ... }, owner: page })
//
// Options: `action` (label of the single action), `onAction` (called when it is pressed),
// `error` (red background), `owner` (the bar leaves when that object is destroyed or its
// screen is closed; give one whenever the action refers to the screen that raised it).
//
// One per QML engine, as the program's window is: every window (the program's, a test's) is
// made by an engine of its own. The window's SnackBarHost draws `SnackBar.queue`.
class SnackBar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(lorvan::SnackBarQueue *queue READ queue CONSTANT)

public:
    explicit SnackBar(QObject *parent = nullptr);

    // The queue of the engine that made `object` (a window, a screen, any item of them), or
    // null for an object that no engine made.
    static SnackBarQueue *queueOf(QObject *object);

    SnackBarQueue *queue() const { return m_queue; }

    Q_INVOKABLE void show(const QString &message, const QJSValue &options = QJSValue());

private:
    SnackBarQueue *m_queue;
};

} // namespace lorvan
