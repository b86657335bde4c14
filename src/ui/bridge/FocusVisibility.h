#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace lorvan {

// Shows the keyboard focus wherever it is placed while the user is at the keyboard, as a web
// page's :focus-visible does. Qt Quick Controls draw it (visualFocus) only for a control that
// Tab, Backtab or a shortcut focused, while the focus is also placed for other reasons: a
// screen or a dialog that opens, a pop-up that closes and gives it back, the focus keeper
// after a control went away. After a key press such a control would hold the focus unseen,
// and Space or Enter would still act on it. So the user's last input decides, in this one
// place: after a key, a control that gets the focus by any means counts as focused by the
// keyboard (its focus reason says so), and every reader of visualFocus agrees (focus rings,
// state layers, tooltips, the focus keeper); after a press of the pointer, a touch or a pen,
// the focus is left as it was placed. A key pressed on a control that the pointer focused
// shows its focus too; a modifier alone does not.
//   QML: FocusVisibility.byKeyboard (the last input was a key)
class FocusVisibility : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool byKeyboard READ byKeyboard NOTIFY byKeyboardChanged)

public:
    // Follows the input of every window of the application from now on. Call once, after the
    // QGuiApplication exists.
    static void install();
    static FocusVisibility *instance();
    static FocusVisibility *create(QQmlEngine *, QJSEngine *);

    bool byKeyboard() const { return m_byKeyboard; }

signals:
    void byKeyboardChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The one installed; QML has it by create(), and makes no other.
    explicit FocusVisibility(QObject *parent)
        : QObject(parent)
    {
    }

    void setByKeyboard(bool byKeyboard);
    void focusMoved(QObject *focused);

    bool m_byKeyboard = false;
};

} // namespace lorvan
