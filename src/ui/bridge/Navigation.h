#pragma once

#include "domain/Entry.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace lorvan {

// The screens of the item's window, reachable from any item however deep, one method per
// screen:
//
//   Navigation.openEntry(entry)        // EntryDetailPage
//   Navigation.editEntry(entry)        // EntryEditPage
//   Navigation.createEntry()           // EntryCreatePage
//   Navigation.editTag(tag)            // TagEditPage
//   Navigation.createTag()             // TagCreatePage
//   Navigation.openProfile()           // ProfilePage
//   Navigation.openRegistration()      // RegisterPage
//   Navigation.openImport(fileUrl)     // ImportPage (the file chooser first when no file)
//   Navigation.openExport()            // ExportPage (with the entries the list page shows)
//   Navigation.openExport(entries)     // ExportPage for only these (EntryFilterModel.entriesOf)
//   Navigation.openJobReport()         // JobReportPage: the report of the latest job
//   Navigation.closeOne()              // back to the screen beneath
//   Navigation.closeTwo()              // e.g. an edit form and its detail page
//   Navigation.close(page)             // only if `page` is the top screen
//   Navigation.containingScreen()      // the screen this item is part of
//
// Each opening answers the new screen. A screen is made when it is first opened, so that the
// first window loads none of them. Closing a screen also removes the snack bars it owns.
//
// Navigation changes the list of open screens (ScreenStackModel: which page file, with which
// initial properties); the window's ScreenStack, which says so with
// `Navigation.hostsScreens: true`, shows that list, making each screen as its row arrives. C++
// thus never looks the stack up nor calls its functions.
class NavigationAttached : public QObject {
    Q_OBJECT
    // Known to QML, so that tools see the methods behind `Navigation.`.
    QML_ANONYMOUS
    Q_PROPERTY(bool hostsScreens READ hostsScreens WRITE setHostsScreens NOTIFY hostsScreensChanged)

public:
    explicit NavigationAttached(QObject *attachee);

    bool hostsScreens() const { return m_hostsScreens; }
    void setHostsScreens(bool hosts);

    Q_INVOKABLE QObject *openEntry(const lorvan::Entry &entry);
    Q_INVOKABLE QObject *editEntry(const lorvan::Entry &entry);
    Q_INVOKABLE QObject *createEntry();
    Q_INVOKABLE QObject *editTag(const lorvan::Tag &tag);
    Q_INVOKABLE QObject *createTag();
    Q_INVOKABLE QObject *openProfile();
    Q_INVOKABLE QObject *openRegistration();
    Q_INVOKABLE QObject *openImport(const QUrl &file = {});
    Q_INVOKABLE QObject *openExport();
    Q_INVOKABLE QObject *openExport(const QList<lorvan::Entry> &picked);
    Q_INVOKABLE QObject *openJobReport();

    Q_INVOKABLE void closeOne();
    Q_INVOKABLE void closeTwo();
    Q_INVOKABLE bool close(QObject *screen);
    // The screen of the stack that this item is part of (e.g. to own a snack bar), or null.
    Q_INVOKABLE QObject *containingScreen() const;

signals:
    void hostsScreensChanged();

private:
    QObject *open(const char *fileName, const QVariantMap &properties = {});

    QPointer<QObject> m_attachee;
    bool m_hostsScreens = false;
};

class Navigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Navigation is an attached type: use Navigation.openEntry(entry) and the like")
    QML_ATTACHED(lorvan::NavigationAttached)

public:
    static NavigationAttached *qmlAttachedProperties(QObject *object);

    // Closes `screen` if it is the top screen of its window's stack; no other screen is
    // ever closed in its place. Answers whether it was closed.
    static bool closeScreen(QObject *screen);
};

} // namespace lorvan
