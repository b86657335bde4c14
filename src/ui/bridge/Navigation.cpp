#include "Navigation.h"

#include "EntryFilterModel.h"
#include "RecordVariants.h"
#include "WindowLookup.h"

#include <QDebug>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

namespace lorvan {

namespace {

// The stack of each window, as announced by the stack itself.
QHash<QQuickWindow *, QPointer<QQuickItem>> &stacks()
{
    static QHash<QQuickWindow *, QPointer<QQuickItem>> byWindow;
    return byWindow;
}

void closeTop(QQuickItem *stack, int count)
{
    if (stack)
        QMetaObject::invokeMethod(stack, "closeScreens", Q_ARG(QVariant, count));
}

} // namespace

NavigationAttached::NavigationAttached(QObject *attachee)
    : QObject(attachee)
    , m_attachee(attachee)
{
}

void NavigationAttached::setHostsScreens(bool hosts)
{
    if (hosts == m_hostsScreens)
        return;
    m_hostsScreens = hosts;
    if (auto *item = qobject_cast<QQuickItem *>(m_attachee.data())) {
        // The stack may be made before it is placed in its window.
        connect(item, &QQuickItem::windowChanged, this, &NavigationAttached::announceStack);
        announceStack();
    }
    emit hostsScreensChanged();
}

void NavigationAttached::announceStack()
{
    auto *item = qobject_cast<QQuickItem *>(m_attachee.data());
    if (item && m_hostsScreens && item->window())
        stacks().insert(item->window(), item);
}

QObject *NavigationAttached::open(const char *fileName, const QVariantMap &properties)
{
    QQuickItem *target = Navigation::stackOf(windowOf(m_attachee));
    if (!target) {
        qWarning() << "No screen stack in this window";
        return nullptr;
    }
    // By file, not by type, so that nothing loads a screen before it is first opened.
    const QUrl screen(QStringLiteral("qrc:/Lorvan/") + QLatin1String(fileName));
    QVariant pushed;
    QMetaObject::invokeMethod(target, "pushScreen", Q_RETURN_ARG(QVariant, pushed), Q_ARG(QVariant, screen),
                              Q_ARG(QVariant, QVariant(properties)));
    return pushed.value<QObject *>();
}

QObject *NavigationAttached::openEntry(const QVariantMap &entry)
{
    return open("EntryDetailPage.qml", {{QStringLiteral("entry"), entry}});
}

QObject *NavigationAttached::editEntry(const QVariantMap &entry)
{
    return open("EntryEditPage.qml", {{QStringLiteral("entry"), entry}});
}

QObject *NavigationAttached::createEntry()
{
    return open("EntryCreatePage.qml");
}

QObject *NavigationAttached::editTag(const QVariantMap &tag)
{
    return open("TagEditPage.qml", {{QStringLiteral("tag"), tag}});
}

QObject *NavigationAttached::createTag()
{
    return open("TagCreatePage.qml");
}

QObject *NavigationAttached::openProfile()
{
    return open("ProfilePage.qml");
}

QObject *NavigationAttached::openRegistration()
{
    return open("RegisterPage.qml");
}

QObject *NavigationAttached::openImport(const QUrl &file)
{
    return open("ImportPage.qml", {{QStringLiteral("file"), file}});
}

QObject *NavigationAttached::openExport(const QVariant &picked)
{
    // The picked cards of the list page: those alone, with no choice of the whole collection.
    if (picked.isValid()) {
        const QList<Entry> entries = entriesFromVariant(picked);
        return open("ExportPage.qml",
                    {{QStringLiteral("pickedEntries"), QVariant::fromValue(entries)},
                     {QStringLiteral("pickedCount"), static_cast<int>(entries.size())}});
    }
    // The entries the list page shows, for the choice of exporting only those.
    QQuickWindow *window = windowOf(m_attachee);
    EntryFilterModel *shown = window ? window->findChild<EntryFilterModel *>() : nullptr;
    return open("ExportPage.qml", {{QStringLiteral("shownEntries"), QVariant::fromValue<QObject *>(shown)}});
}

QObject *NavigationAttached::openJobReport()
{
    return open("JobReportPage.qml");
}

void NavigationAttached::closeOne()
{
    closeTop(Navigation::stackOf(windowOf(m_attachee)), 1);
}

void NavigationAttached::closeTwo()
{
    closeTop(Navigation::stackOf(windowOf(m_attachee)), 2);
}

bool NavigationAttached::close(QObject *screen)
{
    return Navigation::closeScreen(screen);
}

QObject *NavigationAttached::containingScreen() const
{
    QQuickItem *target = Navigation::stackOf(windowOf(m_attachee));
    auto *item = qobject_cast<QQuickItem *>(m_attachee.data());
    for (QQuickItem *current = item; current && target; current = current->parentItem()) {
        if (current->parentItem() == target)
            return current;
    }
    return nullptr;
}

NavigationAttached *Navigation::qmlAttachedProperties(QObject *object)
{
    return new NavigationAttached(object);
}

QQuickItem *Navigation::stackOf(QQuickWindow *window)
{
    if (!window)
        return nullptr;
    QQuickItem *stack = stacks().value(window);
    // A window that was destroyed may give its address to a new one: trust only a stack
    // that is still shown in this window.
    return stack && stack->window() == window ? stack : nullptr;
}

bool Navigation::closeScreen(QObject *screen)
{
    QQuickItem *target = stackOf(windowOf(screen));
    if (!target)
        return false;
    QVariant closed;
    QMetaObject::invokeMethod(target, "closeScreen", Q_RETURN_ARG(QVariant, closed),
                              Q_ARG(QVariant, QVariant::fromValue(screen)));
    return closed.toBool();
}

} // namespace lorvan
