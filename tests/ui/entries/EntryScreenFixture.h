#pragma once

#include "TestHttpServer.h"
#include "registry/ServiceRegistry.h"

#include <QByteArray>
#include <QPointF>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QStringList>

#include <memory>

namespace lorvan::test {

// A record as the server sends it, for building answers.
struct ServerEntry {
    QString id;
    QString name;
    QString url = QStringLiteral("https://example.org");
    std::optional<QString> notes;
    QList<QPair<QString, QString>> tags; // (id, name)
};
QByteArray entriesJson(const QList<ServerEntry> &entries);
// "Entry 0" .. "Entry <count-1>" with ids e0 .. and links https://example.org/0 ..; every third
// carries `everyThird` (id, name).
QList<ServerEntry> numberedEntries(int count, const QPair<QString, QString> &everyThird);
QByteArray tagsJson(const QList<QPair<QString, QString>> &tags);

// The whole program window, signed in to a local server that answers the entry and tag lists
// as scripted, with the entry list page in view. Screens are found by objectName and driven
// with the mouse and keyboard as a user would.
class EntryScreenFixture {
public:
    EntryScreenFixture();
    ~EntryScreenFixture();

    TestHttpServer server;

    // Scripts the two lists, opens the window at this size and waits for the list page.
    // Answers whether the page came up.
    bool start(const QByteArray &entries, const QByteArray &tags, QSize size = {1024, 720});

    QQuickWindow *window() const { return m_window; }
    ServiceRegistry &registry() { return m_registry; }
    QQmlApplicationEngine *engine() const { return m_engine.get(); }

    // The first item with this objectName, searched below `root` (default: the window).
    QQuickItem *find(const QString &objectName, QObject *root = nullptr) const;
    QList<QQuickItem *> findAll(const QString &objectName, QObject *root = nullptr) const;
    QQuickItem *listPage() const { return find(QStringLiteral("EntryListPage")); }
    QQuickItem *topScreen() const; // the current screen of the window's screen stack
    int screenDepth() const;

    // Cards of the grid that are shown, in reading order (row by row, left to right).
    QList<QQuickItem *> shownCards() const;
    QStringList shownCardNames() const;

    void click(QQuickItem *item) const;
    void longPress(QQuickItem *item) const;
    void typeInto(QQuickItem *field, const QString &text) const; // clicks the field, then types
    void typeText(const QString &text) const;                    // types where the focus is
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    void resize(QSize size) const;

    // The snack bar of the window: shown message (empty when none), its action, its life.
    QString snackBarMessage() const;
    void pressSnackBarAction() const;
    void setSnackBarDuration(int milliseconds) const;

    int requestCount(const QByteArray &method, const QByteArray &target) const;

private:
    ServiceRegistry m_registry;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

} // namespace lorvan::test
