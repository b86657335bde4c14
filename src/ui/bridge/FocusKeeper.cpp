#include "FocusKeeper.h"

#include "FocusHome.h"

#include <QTimer>

namespace lorvan {

namespace {

bool shownByKeyboard(const QQuickItem *item)
{
    return item && item->property("visualFocus").toBool();
}

// Shown, and only unavailable for now.
bool isShownButDisabled(const QQuickItem *item)
{
    if (!item || item->isEnabled())
        return false;
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        if (!up->isVisible() || up->opacity() <= 0.0)
            return false;
    }
    return true;
}

} // namespace

void FocusKeeper::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (m_window) {
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusKeeper::focusMoved);
        watch(m_window->activeFocusItem());
    }
    emit windowChanged();
}

bool FocusKeeper::isUsable(const QQuickItem *item)
{
    if (!item || !item->isEnabled())
        return false;
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        if (!up->isVisible() || up->opacity() <= 0.0)
            return false;
    }
    return true;
}

void FocusKeeper::focusMoved()
{
    QQuickItem *now = m_window->activeFocusItem();
    const Place was = m_watched;
    watch(now);
    // The user took the focus elsewhere: the control waited for no longer gets it back.
    if (m_waited && now != m_waitedStandIn && now != m_waited)
        waitFor(nullptr, Qt::OtherFocusReason);
    // A window that is not active has no focus to keep: it gets it back as it was.
    if (!m_window->isActive())
        return;
    // Qt Quick takes the focus off a disabled or destroyed item and leaves it on a scope or a
    // loader around it, or on the scope's next focused item, which may be a loader too.
    if (!now || was.ancestors.contains(now) || (was.item != now && holdsNothing(now)))
        lose(was);
    else if (!isUsable(now))
        lose(m_watched);
}

bool FocusKeeper::holdsNothing(const QQuickItem *item) const
{
    return item == m_window->contentItem() || item->inherits("QQuickFocusScope") || item->inherits("QQuickLoader");
}

void FocusKeeper::watch(QQuickItem *item)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_watches))
        disconnect(connection);
    m_watches.clear();
    m_watched = Place{item, {}, shownByKeyboard(item)};
    if (!item)
        return;
    for (QQuickItem *up = item->parentItem(); up; up = up->parentItem())
        m_watched.ancestors.append(up);
    m_watches << connect(item, &QQuickItem::visibleChanged, this, &FocusKeeper::watchedChanged)
              << connect(item, &QQuickItem::enabledChanged, this, &FocusKeeper::watchedChanged)
              << connect(item, &QObject::destroyed, this, [this] { lose(m_watched); });
    if (item->metaObject()->indexOfProperty("visualFocus") >= 0)
        m_watches << connect(item, &QQuickItem::activeFocusChanged, this,
                             [this, item] { m_watched.byKeyboard |= shownByKeyboard(item); });
}

void FocusKeeper::watchedChanged()
{
    if (!isUsable(m_watched.item))
        lose(m_watched);
}

void FocusKeeper::lose(const Place &place)
{
    m_lost = place;
    if (m_settling)
        return;
    m_settling = true;
    QTimer::singleShot(0, this, &FocusKeeper::settle);
}

void FocusKeeper::settle()
{
    m_settling = false;
    const Place from = std::exchange(m_lost, Place{});
    if (!m_window || !m_window->isActive())
        return;
    // Meanwhile the focus went somewhere a user can see (a screen gave it back, a pop-up took it).
    if (focusLeft(from))
        return;
    const Qt::FocusReason reason = from.byKeyboard ? Qt::TabFocusReason : Qt::OtherFocusReason;
    if (!placeFocusFrom(from, reason))
        emit lost(reason);
    if (isShownButDisabled(from.item))
        waitFor(from.item, reason);
}

bool FocusKeeper::focusLeft(const Place &place) const
{
    QQuickItem *now = m_window ? m_window->activeFocusItem() : nullptr;
    return isUsable(now) && !holdsNothing(now) && now != place.item && !place.ancestors.contains(now);
}

void FocusKeeper::waitFor(QQuickItem *item, Qt::FocusReason reason)
{
    disconnect(m_waitedWatch);
    m_waited = item;
    m_waitedStandIn = item && m_window ? m_window->activeFocusItem() : nullptr;
    m_waitedReason = reason;
    if (item)
        // Qt Quick refuses the focus to an item while it is still being enabled: once it is.
        m_waitedWatch
            = connect(item, &QQuickItem::enabledChanged, this, &FocusKeeper::waitedIsBack, Qt::QueuedConnection);
}

void FocusKeeper::waitedIsBack()
{
    QQuickItem *waited = m_waited;
    if (!isUsable(waited))
        return;
    const QQuickItem *standIn = m_waitedStandIn;
    const Qt::FocusReason reason = m_waitedReason;
    waitFor(nullptr, reason);
    if (m_window && m_window->isActive() && m_window->activeFocusItem() == standIn)
        waited->forceActiveFocus(reason);
}

bool FocusKeeper::placeFocusFrom(const Place &place, Qt::FocusReason reason)
{
    QList<QPointer<QQuickItem>> way = place.ancestors;
    if (place.item)
        way.prepend(place.item);
    for (QQuickItem *item : std::as_const(way)) {
        FocusHomeAttached *home = item ? FocusHome::of(item) : nullptr;
        if (!home || !isUsable(item))
            continue;
        emit home->wanted(int(reason));
        // A grid may keep the focus itself while its cards are made anew: its own choice.
        QQuickItem *now = m_window->activeFocusItem();
        if (isUsable(now) && !holdsNothing(now) && now != place.item)
            return true;
    }
    return false;
}

} // namespace lorvan
