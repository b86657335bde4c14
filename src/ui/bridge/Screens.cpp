/*
 * Finds the screen stack in an item's window and forwards push and close requests to its QML
 * functions by name. Each request searches the window's item tree afresh from the content item, so
 * no pointer to the stack is kept that could go stale. Where there is no stack, the answer is null
 * or false, or nothing happens.
 */
#include "Screens.h"

#include "WindowLookup.h"

#include <QDebug>
#include <QQuickItem>
#include <QQuickWindow>

namespace lorvan {

namespace {

const QString stackName = QStringLiteral("lorvanScreenStack");

// Depth first: an item is tested before its children, and the first match in child order wins.
QQuickItem *findByName(QQuickItem *item)
{
    if (!item)
        return nullptr;
    if (item->objectName() == stackName)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findByName(child))
            return found;
    }
    return nullptr;
}

void closeTop(QQuickItem *stack, int count)
{
    if (stack)
        QMetaObject::invokeMethod(stack, "closeScreens", Q_ARG(QVariant, count));
}

} // namespace

ScreensAttached::ScreensAttached(QObject *attachee)
    : QObject(attachee)
    , m_attachee(attachee)
{
}

QQuickItem *ScreensAttached::stack() const
{
    QQuickItem *found = Screens::stackOf(windowOf(m_attachee));
    if (!found)
        qWarning() << "No screen stack in this window";
    return found;
}

QObject *ScreensAttached::push(const QVariant &screen, const QVariantMap &properties)
{
    QQuickItem *target = stack();
    if (!target)
        return nullptr;
    QVariant pushed;
    // Untyped parameters and results of QML functions are QVariants to the meta-object system, so
    // the map is wrapped in a QVariant to match. If the call fails, pushed stays empty and the
    // answer is null.
    QMetaObject::invokeMethod(target, "pushScreen", Q_RETURN_ARG(QVariant, pushed),
                              Q_ARG(QVariant, screen), Q_ARG(QVariant, QVariant(properties)));
    return pushed.value<QObject *>();
}

void ScreensAttached::closeOne()
{
    closeTop(stack(), 1);
}

void ScreensAttached::closeTwo()
{
    closeTop(stack(), 2);
}

bool ScreensAttached::close(QObject *screen)
{
    return Screens::closeScreen(screen);
}

QObject *ScreensAttached::containingScreen() const
{
    // Uses stackOf and not stack(), so asking from a window without a stack gives null with no
    // warning.
    QQuickItem *target = Screens::stackOf(windowOf(m_attachee));
    auto *item = qobject_cast<QQuickItem *>(m_attachee.data());
    for (QQuickItem *current = item; current && target; current = current->parentItem()) {
        if (current->parentItem() == target)
            return current;
    }
    return nullptr;
}

ScreensAttached *Screens::qmlAttachedProperties(QObject *object)
{
    return new ScreensAttached(object);
}

QQuickItem *Screens::stackOf(QQuickWindow *window)
{
    return window ? findByName(window->contentItem()) : nullptr;
}

bool Screens::closeScreen(QObject *screen)
{
    QQuickItem *target = stackOf(windowOf(screen));
    if (!target)
        return false;
    QVariant closed;
    QMetaObject::invokeMethod(target, "closeScreen", Q_RETURN_ARG(QVariant, closed),
                              Q_ARG(QVariant, QVariant::fromValue(screen)));
    // A result left empty by a failed call converts to false, the same answer as for a screen that
    // was not closed.
    return closed.toBool();
}

} // namespace lorvan
