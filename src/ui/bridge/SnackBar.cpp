#include "SnackBar.h"

#include "SnackBarQueue.h"
#include "WindowLookup.h"

#include <QDebug>
#include <QQuickItem>

namespace lorvan {

SnackBarAttached::SnackBarAttached(QObject *attachee)
    : QObject(attachee)
    , m_attachee(attachee)
{
    if (auto *item = qobject_cast<QQuickItem *>(attachee))
        connect(item, &QQuickItem::windowChanged, this, &SnackBarAttached::queueChanged);
}

SnackBarQueue *SnackBarAttached::queue() const
{
    return SnackBarQueue::forWindow(windowOf(m_attachee));
}

void SnackBarAttached::show(const QString &message, const QJSValue &options)
{
    SnackBarQueue *target = queue();
    if (!target) {
        qWarning().noquote() << "A snack bar was raised outside any window:" << message;
        return;
    }
    SnackBarQueue::Bar bar;
    bar.message = message;
    if (options.isObject()) {
        if (options.hasProperty(QStringLiteral("action")))
            bar.actionLabel = options.property(QStringLiteral("action")).toString();
        bar.error = options.property(QStringLiteral("error")).toBool();
        bar.owner = options.property(QStringLiteral("owner")).toQObject();
        QJSValue onAction = options.property(QStringLiteral("onAction"));
        if (onAction.isCallable()) {
            bar.action = [onAction]() mutable {
                const QJSValue result = onAction.call();
                if (result.isError())
                    qWarning().noquote() << "A snack bar action failed:" << result.toString();
            };
        }
    }
    target->show(std::move(bar));
}

SnackBarAttached *SnackBar::qmlAttachedProperties(QObject *object)
{
    return new SnackBarAttached(object);
}

} // namespace lorvan
