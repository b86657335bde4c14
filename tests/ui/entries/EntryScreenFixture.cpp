/*
 * Runs the real QML program in a window against a scripted HTTP server, and gives tests the means
 * to find its items and act on them as a user would. A test calls start() first: it scripts the
 * answers, stores a session, registers the services, loads the QML and waits until the entry list
 * has settled. Lookups then walk the live item tree from the window on each call, so they follow
 * pages that are replaced meanwhile. Input goes to the window as mouse and key events at scene
 * positions, not to the items directly.
 */
#include "EntryScreenFixture.h"
#include "domain/Entry.h"

#include "QmlServices.h"
#include "SnackBar.h"
#include "UiSetup.h"
#include "registry/LorvanServices.h"
#include "repository/MemorySessionStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

// Refers to the statically linked QML plugin so that the linker keeps it; the macro has to stand
// outside any namespace.
Q_IMPORT_QML_PLUGIN(LorvanPlugin)

namespace lorvan::test {

namespace {

QJsonArray tagArray(const QList<QPair<QString, QString>> &tags)
{
    QJsonArray array;
    for (const auto &[id, name] : tags)
        array.append(QJsonObject{{"id", id}, {"name", name}});
    return array;
}

// Appends matches depth first, an item before its descendants. The object tree is walked from
// plain QObjects too, since a non-visual object may own items.
void collect(QObject *object, const QString &objectName, QList<QQuickItem *> &found)
{
    for (QObject *child : object->children()) {
        if (auto *item = qobject_cast<QQuickItem *>(child); item && child->objectName() == objectName)
            found.append(item);
        collect(child, objectName, found);
    }
    // Items made by views (delegates) and popups have a visual parent but may have no
    // object parent: follow the visual tree as well.
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        for (QQuickItem *child : item->childItems()) {
            if (child->parent() == object)
                continue; // already visited as an object child
            if (child->objectName() == objectName)
                found.append(child);
            collect(child, objectName, found);
        }
    }
}

} // namespace

// Tags the entries whose index divides by three: a count of 12 tags 0, 3, 6 and 9. Ids, names and
// links all carry the index, so no two entries share a link until a test makes them.
QList<ServerEntry> numberedEntries(int count, const QPair<QString, QString> &everyThird)
{
    QList<ServerEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        ServerEntry entry{QStringLiteral("e%1").arg(i),
                          QStringLiteral("Entry %1").arg(i),
                          QStringLiteral("https://example.org/%1").arg(i),
                          std::nullopt,
                          {}};
        if (i % 3 == 0)
            entry.tags.append(everyThird);
        entries.append(entry);
    }
    return entries;
}

QByteArray entriesJson(const QList<ServerEntry> &entries)
{
    QJsonArray array;
    for (const ServerEntry &entry : entries) {
        array.append(QJsonObject{
            {"id", entry.id},
            {"name", entry.name},
            {"url", entry.url},
            {"notes", entry.notes ? QJsonValue(*entry.notes) : QJsonValue(QJsonValue::Null)},
            {"tags", tagArray(entry.tags)},
        });
    }
    // Compact output begins and ends with the array's own brackets, so a test can cut one byte off
    // each end of a one-entry list to get the bare object.
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QByteArray tagsJson(const QList<QPair<QString, QString>> &tags)
{
    return QJsonDocument(tagArray(tags)).toJson(QJsonDocument::Compact);
}

EntryScreenFixture::EntryScreenFixture() = default;

EntryScreenFixture::~EntryScreenFixture()
{
    // Destroys the QML objects before any member goes, while the registry and the server they work
    // with still exist.
    m_engine.reset();
}

bool EntryScreenFixture::start(const QByteArray &entries, const QByteArray &tags, QSize size)
{
    // A static initialiser runs once per process, however many fixtures the tests create.
    static const bool uiReady = [] {
        setUpQuickUi();
        return true;
    }();
    Q_UNUSED(uiReady);

    // The answers are in place before the QML loads, since loading may already send requests.
    server.on("GET", "/api/entries", ScriptedAnswer::json(200, entries));
    server.on("GET", "/api/tags", ScriptedAnswer::json(200, tags));
    server.onAny(ScriptedAnswer::json(200, "{}"));

    auto store = std::make_shared<MemorySessionStore>();
    // The session points the program at the scripted server and must be stored before the QML
    // starts and looks for it.
    store->setValue(SessionKey::Token, QStringLiteral("test-token"));
    store->setValue(SessionKey::Url, server.baseUrl());
    store->setValue(SessionKey::Username, QStringLiteral("tester"));
    registerLorvanServices(m_registry, store);
    QmlServices::install(&m_registry);

    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->load(QUrl(QStringLiteral("qrc:/Lorvan/LorvanApp.qml")));
    if (m_engine->rootObjects().isEmpty())
        return false;
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    if (!m_window)
        return false;
    m_window->resize(size);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window))
        return false;
    // Exposure only means that the window is up. The list counts as ready when its state view is
    // hidden and the tag selector is visible; after 10 seconds without that, start() returns
    // false.
    return QTest::qWaitFor(
        [this] {
            QQuickItem *page = listPage();
            QQuickItem *stateView = page ? find(QStringLiteral("stateView"), page) : nullptr;
            QQuickItem *selector = page ? find(QStringLiteral("tagSelector"), page) : nullptr;
            return stateView && !stateView->isVisible() && selector && selector->isVisible();
        },
        10000);
}

QQuickItem *EntryScreenFixture::find(const QString &objectName, QObject *root) const
{
    const QList<QQuickItem *> found = findAll(objectName, root);
    return found.isEmpty() ? nullptr : found.first();
}

// With a root, only what lies beneath it is searched, and the root itself is never a match.
// Without one, the search starts at the window's content item; before start() there is no window
// and the result is empty.
QList<QQuickItem *> EntryScreenFixture::findAll(const QString &objectName, QObject *root) const
{
    QList<QQuickItem *> found;
    QObject *start = root ? root : (m_window ? static_cast<QObject *>(m_window->contentItem()) : nullptr);
    if (!start)
        return found;
    collect(start, objectName, found);
    // Popups live under the window's overlay, outside the page's own tree.
    if (!root && m_window) {
        for (QQuickItem *overlayItem : m_window->contentItem()->childItems()) {
            if (overlayItem->parent() != m_window->contentItem())
                collect(overlayItem, objectName, found);
        }
    }
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

QQuickItem *EntryScreenFixture::topScreen() const
{
    QQuickItem *stack = find(QStringLiteral("lorvanScreenStack"));
    return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
}

int EntryScreenFixture::screenDepth() const
{
    QQuickItem *stack = find(QStringLiteral("lorvanScreenStack"));
    return stack ? stack->property("depth").toInt() : 0;
}

// Returns the cards at least partly inside the grid's viewport, in reading order. The grid's model
// counts rows, each of which may hold several cards, and itemAtIndex gives null for a row that is
// not instantiated.
QList<QQuickItem *> EntryScreenFixture::shownCards() const
{
    QList<QQuickItem *> cards;
    QQuickItem *grid = find(QStringLiteral("entryGrid"), listPage());
    if (!grid)
        return cards;
    // Only the rows the view holds for its model: rows kept aside for reuse are not drawn.
    const QRectF view = grid->mapRectToScene(QRectF(0, 0, grid->width(), grid->height()));
    const int rowCount = grid->property("count").toInt();
    for (int row = 0; row < rowCount; ++row) {
        QQuickItem *rowItem = nullptr;
        QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, rowItem), Q_ARG(int, row));
        if (!rowItem || !rowItem->isVisible())
            continue;
        for (QQuickItem *card : findAll(QStringLiteral("EntryListCard"), rowItem)) {
            const QRectF box = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
            if (card->isVisible() && box.intersects(view))
                cards.append(card);
        }
    }
    // Top edge first, then left edge: cards at (300,100), (0,200) and (0,100) come out as (0,100),
    // (300,100), (0,200).
    std::sort(cards.begin(), cards.end(), [](QQuickItem *a, QQuickItem *b) {
        const QPointF pa = a->mapToScene({0, 0});
        const QPointF pb = b->mapToScene({0, 0});
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return cards;
}

QStringList EntryScreenFixture::shownCardNames() const
{
    QStringList names;
    for (QQuickItem *card : shownCards())
        names.append(card->property("entry").value<Entry>().name);
    return names;
}

// A failed QVERIFY here marks the test as failed but returns only from this function, so the
// calling test runs on.
void EntryScreenFixture::click(QQuickItem *item) const
{
    QVERIFY(item);
    // A screen on its way out still covers the one beneath until its transition ends.
    if (QQuickItem *stack = find(QStringLiteral("lorvanScreenStack")))
        QVERIFY(QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); }));
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre);
}

void EntryScreenFixture::longPress(QQuickItem *item) const
{
    QVERIFY(item);
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    // The spy is set up before the press so that the signal can't be missed. The string form is
    // looked up at run time, as QQuickItem itself declares no pressAndHold.
    QSignalSpy held(item, SIGNAL(pressAndHold()));
    QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, centre);
    QVERIFY(held.wait(5000));
    QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, centre);
}

void EntryScreenFixture::typeInto(QQuickItem *field, const QString &text) const
{
    click(field);
    typeText(text);
}

void EntryScreenFixture::typeText(const QString &text) const
{
    for (const QChar character : text) {
        // ASCII characters map to keys; others, such as "é" (0xE9), are sent as the text of an
        // unknown key.
        if (character.unicode() < 0x80)
            QTest::keyClick(m_window, character.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, m_window, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
}

void EntryScreenFixture::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    QTest::keyClick(m_window, key, modifiers);
}

void EntryScreenFixture::resize(QSize size) const
{
    m_window->resize(size);
    QTRY_COMPARE(m_window->size(), size);
    // Crossing the layout boundary replaces the home layout: let the old one go for good.
    QTRY_VERIFY(listPage() && qAbs(listPage()->width() - m_window->width()) < 100);
    // Objects given to deleteLater() stay findable until this event is delivered, so it is forced
    // here; otherwise the old page could be counted beside the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_COMPARE(findAll(QStringLiteral("EntryListPage")).size(), 1);
}

QString EntryScreenFixture::snackBarMessage() const
{
    SnackBarQueue *queue = SnackBar::queueOf(m_window);
    return queue->isShowing() ? queue->message() : QString();
}

void EntryScreenFixture::pressSnackBarAction() const
{
    SnackBar::queueOf(m_window)->triggerAction();
}

void EntryScreenFixture::setSnackBarDuration(int milliseconds) const
{
    SnackBar::queueOf(m_window)->setDuration(milliseconds);
}

// Counts since the server started recording, so tests note the number before an action and compare
// with it afterwards.
int EntryScreenFixture::requestCount(const QByteArray &method, const QByteArray &target) const
{
    return static_cast<int>(server.requestsTo(method, target).size());
}

} // namespace lorvan::test
