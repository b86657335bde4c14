/*
 * Turns a message and a script options object into a bar and hands it to the queue that this
 * object owns. queueOf reaches the same queue from C++ through the engine of a given object.
 */
#include "SnackBar.h"

#include <QDebug>
#include <QQmlEngine>

namespace lorvan {

SnackBar::SnackBar(QObject *parent)
    : QObject(parent)
    , m_queue(new SnackBarQueue(this))
{
}

SnackBarQueue *SnackBar::queueOf(QObject *object)
{
    QQmlEngine *engine = object ? qmlEngine(object) : nullptr;
    if (!engine)
        return nullptr;
    const int type = qmlTypeId("Lorvan", 1, 0, "SnackBar");
    auto *snackBar = engine->singletonInstance<SnackBar *>(type);
    return snackBar ? snackBar->queue() : nullptr;
}

void SnackBar::show(const QString &message, const QJSValue &options)
{
    SnackBarQueue::Bar bar;
    bar.message = message;
    if (options.isObject()) {
        // Tested first because a missing property would convert to the text "undefined" and appear
        // as a label. The missing forms of the options below convert harmlessly to false and null.
        if (options.hasProperty(QStringLiteral("action")))
            bar.actionLabel = options.property(QStringLiteral("action")).toString();
        bar.error = options.property(QStringLiteral("error")).toBool();
        bar.owner = options.property(QStringLiteral("owner")).toQObject();
        QJSValue onAction = options.property(QStringLiteral("onAction"));
        if (onAction.isCallable()) {
            bar.action = [onAction]() mutable {
                const QJSValue result = onAction.call();
                // A script exception comes back as an error value and does not propagate, so it is
                // logged here.
                if (result.isError())
                    qWarning().noquote() << "A snack bar action failed:" << result.toString();
            };
        }
    }
    m_queue->show(std::move(bar));
}

} // namespace lorvan
