/*
 * An application-wide event filter remembers whether the last input was a key or a pointer, and
 * that flag decides whether a control with the focus is marked as focused by Tab. The marking
 * happens on two paths: a key press marks the control that already has the focus, and a focus
 * change marks the new one while the flag is set. Both depend on install(), which instance() and
 * create() run first.
 */
#include "FocusVisibility.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>

namespace lorvan {

namespace {

// Owned by qApp; once that deletes it, the pointer reads null instead of dangling.
QPointer<FocusVisibility> installed;

bool isModifier(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

// A control of Qt Quick Controls that has the focus: it shows it as focused by the keyboard.
void showFocusOf(QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item || !item->hasActiveFocus())
        return;
    // An item without this property gives an invalid value and is left alone.
    const QVariant shown = item->property("visualFocus");
    if (shown.isValid() && !shown.toBool())
        item->setProperty("focusReason", QVariant::fromValue(Qt::TabFocusReason));
}

} // namespace

void FocusVisibility::install()
{
    if (installed)
        return;
    installed = new FocusVisibility(qApp);
    qApp->installEventFilter(installed);
    connect(qApp, &QGuiApplication::focusObjectChanged, installed, &FocusVisibility::focusMoved);
}

FocusVisibility *FocusVisibility::instance()
{
    install();
    return installed;
}

FocusVisibility *FocusVisibility::create(QQmlEngine *, QJSEngine *)
{
    FocusVisibility *visibility = instance();
    // The engine would otherwise own what create() returns and delete it while the application
    // still filters through it.
    QJSEngine::setObjectOwnership(visibility, QJSEngine::CppOwnership);
    return visibility;
}

bool FocusVisibility::eventFilter(QObject *watched, QEvent *event)
{
    // Input reaches the window first, and from there its items: seen once, at the window.
    if (!watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!isModifier(static_cast<QKeyEvent *>(event)->key())) {
            // The filter runs before the window handles the key, so a focus change that the key
            // causes finds the flag already set.
            setByKeyboard(true);
            showFocusOf(QGuiApplication::focusObject());
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        setByKeyboard(false);
        break;
    default:
        break;
    }
    return false;
}

void FocusVisibility::setByKeyboard(bool byKeyboard)
{
    if (m_byKeyboard == byKeyboard)
        return;
    m_byKeyboard = byKeyboard;
    emit byKeyboardChanged();
}

void FocusVisibility::focusMoved(QObject *focused)
{
    if (m_byKeyboard)
        showFocusOf(focused);
}

} // namespace lorvan
