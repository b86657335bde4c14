#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace lorvan {

// Keeps the window's keyboard focus on something a user can see and use. The item that holds
// the focus can be hidden (its page slid out of view, its bar went), disabled (its action is
// unavailable while a job runs) or destroyed (its layout was made anew); Qt Quick then leaves
// the focus on it, where keys still act unseen, or on a focus scope around it, where keys
// reach nothing. Once the scene has settled (a closing screen or pop-up gives the focus back
// first), the keeper walks up from where the focus was to the nearest shown item that knows
// where its focus belongs (see FocusHome) and tells it, until one places the focus; when none
// does, it emits lost() for the window to choose. A control that was only unavailable for a
// while (an action's button while its job runs) gets the focus back when it is available
// again, unless the user moved on meanwhile.
//   FocusKeeper { window: root; onLost: function(reason) { screens.focusCurrentScreen(reason) } }
class FocusKeeper : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    using QObject::QObject;

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);

    // Whether a user can see the item and use it.
    static bool isUsable(const QQuickItem *item);

signals:
    void windowChanged();
    // Nothing on the way up from where the focus was placed it; `reason` is a Qt::FocusReason,
    // Tab where the focus was shown (the user was at the keyboard).
    void lost(int reason);

private:
    // Where the focus was: the item and its ancestors, nearest first, and how it got there.
    struct Place {
        QPointer<QQuickItem> item;
        QList<QPointer<QQuickItem>> ancestors;
        bool byKeyboard = false;
    };

    void focusMoved();
    // A focus scope or a loader: what holds the focus for a control inside it, nothing to use.
    bool holdsNothing(const QQuickItem *item) const;
    void watch(QQuickItem *item);
    void watchedChanged();
    void lose(const Place &place);
    void settle();
    bool placeFocusFrom(const Place &place, Qt::FocusReason reason);
    // The focus is now on something a user can use, away from `place`.
    bool focusLeft(const Place &place) const;
    void waitFor(QQuickItem *item, Qt::FocusReason reason);
    void waitedIsBack();

    QPointer<QQuickWindow> m_window;
    Place m_watched;
    QList<QMetaObject::Connection> m_watches;
    Place m_lost;
    bool m_settling = false;
    // The control that went unavailable under the focus, and where the focus went meanwhile.
    QPointer<QQuickItem> m_waited;
    QPointer<QQuickItem> m_waitedStandIn;
    Qt::FocusReason m_waitedReason = Qt::OtherFocusReason;
    QMetaObject::Connection m_waitedWatch;
};

} // namespace lorvan
