/*
 * Holds one current bar and a line of waiting ones. show appends to the line, and showNext moves
 * the front bar into place and starts the single-shot timer. Timeout, action and a departing owner
 * all end the current bar through dismiss, which calls showNext again.
 */
#include "SnackBarQueue.h"

#include "ItemTree.h"

#include <QQuickItem>

namespace lorvan {

SnackBarQueue::SnackBarQueue(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SnackBarQueue::dismiss);
}

SnackBarQueue::~SnackBarQueue() = default;

void SnackBarQueue::show(Bar bar)
{
    Entry entry;
    // Kept apart from the weak pointer, which reads null both for a bar that never had an owner
    // and for one whose owner is gone.
    entry.hasOwner = bar.owner != nullptr;
    entry.owner = bar.owner;
    // Unique, so an owner that raises several bars is connected once.
    if (bar.owner)
        connect(bar.owner, &QObject::destroyed, this, &SnackBarQueue::forgetOwner, Qt::UniqueConnection);
    entry.bar = std::move(bar);
    m_waiting.push_back(std::move(entry));
    emit waitingChanged();
    if (!m_current)
        showNext();
}

QString SnackBarQueue::message() const
{
    return m_current ? m_current->bar.message : QString();
}

QString SnackBarQueue::actionLabel() const
{
    return m_current ? m_current->bar.actionLabel : QString();
}

bool SnackBarQueue::isError() const
{
    return m_current && m_current->bar.error;
}

void SnackBarQueue::setDuration(int milliseconds)
{
    if (milliseconds == m_duration)
        return;
    // A timer already running keeps its interval; the new duration counts from the next bar shown.
    m_duration = milliseconds;
    emit durationChanged();
}

void SnackBarQueue::dismiss()
{
    if (!m_current)
        return;
    m_timer.stop();
    m_current.reset();
    showNext();
}

void SnackBarQueue::triggerAction()
{
    if (!m_current || m_current->bar.actionLabel.isEmpty())
        return;
    // Leave first: the action may close the screen that owns the bar.
    std::function<void()> action = std::move(m_current->bar.action);
    dismiss();
    if (action)
        action();
}

void SnackBarQueue::dismissOwnedBy(QObject *owner)
{
    if (!owner)
        return;
    const auto before = m_waiting.size();
    // Waiting bars go before the current one, since dismiss shows the next in line and could
    // otherwise bring up another bar of the same owner.
    std::erase_if(m_waiting, [owner](const Entry &entry) { return belongsTo(entry, owner); });
    if (m_waiting.size() != before)
        emit waitingChanged();
    if (m_current && belongsTo(*m_current, owner))
        dismiss();
}

void SnackBarQueue::forgetOwner(QObject *)
{
    // By the time `destroyed` arrives the weak pointers to the owner are already cleared.
    const auto gone = [](const Entry &entry) { return entry.hasOwner && entry.owner.isNull(); };
    const auto before = m_waiting.size();
    std::erase_if(m_waiting, gone);
    if (m_waiting.size() != before)
        emit waitingChanged();
    if (m_current && gone(*m_current))
        dismiss();
}

bool SnackBarQueue::belongsTo(const Entry &entry, QObject *owner)
{
    if (!entry.hasOwner || entry.owner.isNull())
        return false;
    if (entry.owner == owner)
        return true;
    auto *ownerItem = qobject_cast<QQuickItem *>(entry.owner.data());
    auto *closingItem = qobject_cast<QQuickItem *>(owner);
    // A bar owned by a card inside a page also leaves when the page closes. For objects that are
    // not items, only the very same object matches.
    return ownerItem && closingItem && isSameOrInside(ownerItem, closingItem);
}

void SnackBarQueue::showNext()
{
    if (!m_waiting.empty()) {
        m_current = std::move(m_waiting.front());
        m_waiting.pop_front();
        emit waitingChanged();
        ++m_serial;
        m_timer.start(m_duration);
    }
    // Emitted with nothing waiting too, since dismiss has then cleared the current bar and the
    // view must learn that none shows.
    emit currentChanged();
}

} // namespace lorvan
