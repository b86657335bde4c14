/*
 * Keeps the open screens as rows and drives the view through the model's row signals. open appends
 * a row, the view answers during the insertion by calling setScreen, and open reads the screen
 * back from that row. Closing drops rows from the top end, after the snack bars of those screens
 * have left. setView has to come before open, which otherwise only warns and answers null.
 */
#include "ScreenStackModel.h"

#include "SnackBar.h"

#include <QDebug>
#include <QQmlEngine>
#include <QQuickItem>

namespace lorvan {

ScreenStackModel::ScreenStackModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

ScreenStackModel *ScreenStackModel::of(QObject *object)
{
    QQmlEngine *engine = object ? qmlEngine(object) : nullptr;
    if (!engine)
        return nullptr;
    const int type = qmlTypeId("Lorvan", 1, 0, "ScreenStackModel");
    return engine->singletonInstance<ScreenStackModel *>(type);
}

int ScreenStackModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, which would be one of its rows, has no children.
    return parent.isValid() ? 0 : count();
}

QVariant ScreenStackModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case SourceRole:
        return row.source;
    case PropertiesRole:
        return row.properties;
    case ScreenRole:
        return QVariant::fromValue(row.screen.data());
    default:
        return {};
    }
}

QHash<int, QByteArray> ScreenStackModel::roleNames() const
{
    return {{SourceRole, "source"}, {PropertiesRole, "properties"}, {ScreenRole, "screen"}};
}

QQuickItem *ScreenStackModel::view() const
{
    return m_view;
}

void ScreenStackModel::setView(QQuickItem *view)
{
    m_view = view;
}

QObject *ScreenStackModel::open(const QUrl &source, const QVariantMap &properties)
{
    if (!m_view) {
        qWarning() << "No screen stack shows the screens";
        return nullptr;
    }
    const int row = count();
    beginInsertRows({}, row, row);
    m_rows.append({source, properties, {}});
    // The view makes the screen as the row arrives.
    endInsertRows();
    emit countChanged();
    // The screen is set only if the view called setScreen while endInsertRows ran, so the view
    // must handle the insertion at once and not later. The row is checked against the count again
    // because handlers of the signals above can change the list.
    if (row < count() && m_rows.at(row).screen)
        return m_rows.at(row).screen;
    // No screen was made, so the row is taken back: with 2 rows before the call, row is 2 and the
    // count goes from 3 to 2 again.
    if (row < count())
        removeFrom(row);
    return nullptr;
}

QObject *ScreenStackModel::topScreenFrom(const QUrl &source) const
{
    if (m_rows.isEmpty() || m_rows.last().source != source)
        return nullptr;
    return m_rows.last().screen;
}

void ScreenStackModel::close(int count)
{
    // A count beyond what is open closes every row: with 3 rows, 5 gives closing 3 and first 0,
    // while 2 gives first 1, so rows 2 and 1 go. Zero or less does nothing.
    const int closing = qMin(count, this->count());
    if (closing <= 0)
        return;
    const int first = this->count() - closing;
    for (int row = this->count() - 1; row >= first; --row) {
        QObject *screen = m_rows.at(row).screen;
        if (SnackBarQueue *bars = SnackBar::queueOf(screen))
            bars->dismissOwnedBy(screen);
    }
    removeFrom(first);
}

bool ScreenStackModel::closeTop(QObject *screen)
{
    // The null check matters because a row's weak pointer becomes null once its screen is
    // destroyed, and a null argument would then match it.
    if (!screen || m_rows.isEmpty() || m_rows.constLast().screen != screen)
        return false;
    close(1);
    return true;
}

QObject *ScreenStackModel::screenContaining(QObject *object) const
{
    // The screens are the view's own children, the home screen among them.
    for (auto *item = qobject_cast<QQuickItem *>(object); item && m_view; item = item->parentItem()) {
        // The item returned is the view's direct child, however deep the search began. The view
        // itself, or an item outside it, runs out of parents and gives null.
        if (item->parentItem() == m_view)
            return item;
    }
    return nullptr;
}

QUrl ScreenStackModel::sourceAt(int row) const
{
    return row >= 0 && row < count() ? m_rows.at(row).source : QUrl();
}

QVariantMap ScreenStackModel::propertiesAt(int row) const
{
    return row >= 0 && row < count() ? m_rows.at(row).properties : QVariantMap();
}

void ScreenStackModel::setScreen(int row, QObject *screen)
{
    if (row < 0 || row >= count())
        return;
    m_rows[row].screen = screen;
    emit dataChanged(index(row), index(row), {ScreenRole});
}

void ScreenStackModel::removeFrom(int first)
{
    // The view lets the screens above the remaining rows go as the rows leave.
    beginRemoveRows({}, first, count() - 1);
    m_rows.remove(first, count() - first);
    endRemoveRows();
    emit countChanged();
}

} // namespace lorvan
