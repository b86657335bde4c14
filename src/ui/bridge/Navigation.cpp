/*
 * Opens and closes screens by changing the ScreenStackModel found from the attached item. The
 * methods named after a screen end in open(), which adds the page's file with its initial
 * properties. Without a stack, opening answers null and closing does nothing.
 */
#include "Navigation.h"

#include "ScreenStackModel.h"

#include <QQuickItem>
#include <QUrl>

namespace lorvan {

NavigationAttached::NavigationAttached(QObject *attachee)
    : QObject(attachee)
    , m_attachee(attachee)
{
}

// Makes the attached item the view of its stack, or withdraws it.
void NavigationAttached::setHostsScreens(bool hosts)
{
    if (hosts == m_hostsScreens)
        return;
    m_hostsScreens = hosts;
    auto *item = qobject_cast<QQuickItem *>(m_attachee.data());
    if (ScreenStackModel *screens = ScreenStackModel::of(item)) {
        // Withdraws only itself: if another item has become the view meanwhile, that one stays.
        if (hosts)
            screens->setView(item);
        else if (screens->view() == item)
            screens->setView(nullptr);
    }
    emit hostsScreensChanged();
}

// The keys of `properties` must be the names of properties the page declares, such as `entry` for
// EntryDetailPage.qml.
QObject *NavigationAttached::open(const char *fileName, const QVariantMap &properties)
{
    ScreenStackModel *screens = ScreenStackModel::of(m_attachee);
    if (!screens)
        return nullptr;
    // By file, not by type, so that nothing loads a screen before it is first opened.
    return screens->open(QUrl(QStringLiteral("qrc:/Lorvan/") + QLatin1String(fileName)), properties);
}

QObject *NavigationAttached::openEntry(const Entry &entry)
{
    return open("EntryDetailPage.qml", {{QStringLiteral("entry"), QVariant::fromValue(entry)}});
}

QObject *NavigationAttached::editEntry(const Entry &entry)
{
    return open("EntryEditPage.qml", {{QStringLiteral("entry"), QVariant::fromValue(entry)}});
}

QObject *NavigationAttached::createEntry()
{
    return open("EntryCreatePage.qml");
}

QObject *NavigationAttached::editTag(const Tag &tag)
{
    return open("TagEditPage.qml", {{QStringLiteral("tag"), QVariant::fromValue(tag)}});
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

QObject *NavigationAttached::openExport()
{
    return open("ExportPage.qml");
}

// Three picked entries arrive as `pickedEntries` with `pickedCount` 3.
QObject *NavigationAttached::openExport(const QList<Entry> &picked)
{
    // The picked cards of the list page: those alone, with no choice of the whole collection.
    return open("ExportPage.qml",
                {{QStringLiteral("pickedEntries"), QVariant::fromValue(picked)},
                 {QStringLiteral("pickedCount"), static_cast<int>(picked.size())}});
}

QObject *NavigationAttached::openJobReport()
{
    // The job bar stays below the report: its button brings no second report over the first.
    ScreenStackModel *screens = ScreenStackModel::of(m_attachee);
    // This address must stay the same as the one open() builds from the file name, or the report
    // already shown would not be recognised.
    if (QObject *shown
        = screens ? screens->topScreenFrom(QUrl(QStringLiteral("qrc:/Lorvan/JobReportPage.qml"))) : nullptr)
        return shown;
    return open("JobReportPage.qml");
}

void NavigationAttached::closeOne()
{
    if (ScreenStackModel *screens = ScreenStackModel::of(m_attachee))
        screens->close(1);
}

// Both screens go in one call, so the one in between need not be closed separately.
void NavigationAttached::closeTwo()
{
    if (ScreenStackModel *screens = ScreenStackModel::of(m_attachee))
        screens->close(2);
}

// The stack is looked up from `screen`, not from the attached item, so the two may belong to
// different stacks.
bool NavigationAttached::close(QObject *screen)
{
    return Navigation::closeScreen(screen);
}

QObject *NavigationAttached::containingScreen() const
{
    ScreenStackModel *screens = ScreenStackModel::of(m_attachee);
    return screens ? screens->screenContaining(m_attachee) : nullptr;
}

// The attached object is a child of `object` and is deleted with it.
NavigationAttached *Navigation::qmlAttachedProperties(QObject *object)
{
    return new NavigationAttached(object);
}

bool Navigation::closeScreen(QObject *screen)
{
    ScreenStackModel *screens = ScreenStackModel::of(screen);
    return screens && screens->closeTop(screen);
}

} // namespace lorvan
