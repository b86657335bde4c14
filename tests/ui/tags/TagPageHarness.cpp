/*
 * Puts the tag page into a window of its own and drives it with synthetic mouse and key events.
 * The constructor registers the services over the given store, hands the registry to QML and
 * starts recording the bloc's events before it creates the window, because the page may need all
 * of these while it loads. Lookups search the items shown under the window's content item, and
 * input is sent to the window at an item's position, so it takes the path of a user's input. The
 * destructor takes things down from the window to the services.
 */
#include "TagPageHarness.h"

#include "QmlServices.h"
#include "QuickItemSearch.h"
#include "SnackBar.h"
#include "bloc/tags/TagBloc.h"
#include "registry/LorvanServices.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

namespace lorvan::test {

namespace {

// Given a name inside the module's own folder, the window sees every type of the module
// the way the program's screens do.
const QUrl windowUrl(QStringLiteral("qrc:/Lorvan/TagPageTestWindow.qml"));

// The source is built as text because the size differs per test. For 400 by 700, %1 becomes 400
// and %2 becomes 700.
QByteArray windowSource(int width, int height)
{
    return QByteArrayLiteral(R"(
import QtQuick
import Lorvan
Window {
    width: %1
    height: %2
    visible: true
    color: Theme.surface
    ScreenStack {
        anchors.fill: parent
        focus: true
        initialItem: TagListPage {}
    }
    SnackBarHost { anchors.fill: parent }
}
)")
        .replace("%1", QByteArray::number(width))
        .replace("%2", QByteArray::number(height));
}

} // namespace

void typeText(QWindow *window, const QString &text)
{
    // QtTest types whole strings into widgets only; a window gets one key event per character.
    for (const QChar character : text) {
        // For ASCII letters and digits the Qt key code equals the upper-case character: 'h' gives
        // 0x48, Qt::Key_H. Other characters, such as a space or an accented letter, go out as
        // Key_unknown; the event's text still carries them, and a text field inserts that text.
        const Qt::Key key = character.isLetterOrNumber() && character.unicode() < 128
            ? Qt::Key(character.toUpper().unicode())
            : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, window, key, QString(character), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, window, key, QString(character), Qt::NoModifier);
    }
}

TagPageHarness::TagPageHarness(std::shared_ptr<SessionStore> store, int width, int height)
{
    registerLorvanServices(m_registry, std::move(store));
    // QML is given the address of a member, so the destructor has to take it back before the
    // registry goes away.
    QmlServices::install(&m_registry);
    // Connected before the window exists, so that events caused by the page's own loading are
    // recorded too.
    QObject::connect(m_registry.get<TagBloc>().get(), &BlocBase::eventAdded,
                     [this](const QString &event) { m_tagEvents.append(event); });

    m_engine = std::make_unique<QQmlEngine>();
    QQmlComponent component(m_engine.get());
    component.setData(windowSource(width, height), windowUrl);
    // create() returns null when the source has an error, and the cast also gives null if the root
    // is not a window. Either way the check below stops the run with the component's error text.
    m_window = qobject_cast<QQuickWindow *>(component.create());
    if (!m_window)
        qFatal("The tag page window did not load: %s", qPrintable(component.errorString()));
    // Without this the QML engine could treat the window as its own to collect. The destructor
    // deletes it.
    QQmlEngine::setObjectOwnership(m_window, QQmlEngine::CppOwnership);
    m_window->show();
    m_window->requestActivate();
    // Clicks need a window that is exposed, and key events reach the focused item only in an
    // active one.
    if (!QTest::qWaitForWindowExposed(m_window) || !QTest::qWaitForWindowActive(m_window))
        qFatal("The window was not shown");
    m_page = find(QStringLiteral("TagListPage"));
    if (!m_page)
        qFatal("No tag page on screen");
}

TagPageHarness::~TagPageHarness()
{
    // The order matters: the items in the window belong to the engine's context, and the page uses
    // the services. So the window goes first, then the engine, then the services are closed, and
    // last QML's pointer to the registry is cleared, before the member itself is destroyed.
    delete m_window.data();
    m_engine.reset();
    m_registry.closeAll();
    QmlServices::install(nullptr);
}

SnackBarQueue *TagPageHarness::snackBars() const
{
    return SnackBar::queueOf(m_window);
}

QQuickItem *TagPageHarness::topScreen() const
{
    QQuickItem *stack = find(QStringLiteral("lorvanScreenStack"));
    return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
}

// 1 means the tag page alone, 2 a screen opened above it; 0 means no stack was found.
int TagPageHarness::screenCount() const
{
    QQuickItem *stack = find(QStringLiteral("lorvanScreenStack"));
    return stack ? stack->property("depth").toInt() : 0;
}

// The stack is "busy" while a screen moves in or out. Without a stack the answer is false at once.
bool TagPageHarness::waitForScreens() const
{
    QQuickItem *stack = find(QStringLiteral("lorvanScreenStack"));
    return stack && QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); });
}

QQuickItem *TagPageHarness::find(const QString &objectName) const
{
    const QList<QQuickItem *> found = findAll(objectName);
    return found.isEmpty() ? nullptr : found.first();
}

// Only shown items are searched, so a hidden item counts as missing. The tests rely on this when
// they use a null result of find() as proof that something is not on screen.
QList<QQuickItem *> TagPageHarness::findAll(const QString &objectName) const
{
    return shownItems(m_window->contentItem(),
                      [&objectName](QQuickItem *item) { return item->objectName() == objectName; });
}

QQuickItem *TagPageHarness::findByText(const QString &text) const
{
    const QList<QQuickItem *> found = shownItems(m_window->contentItem(), [&text](QQuickItem *item) {
        const bool button = item->inherits("QQuickAbstractButton");
        return (button && (item->property("text").toString() == text || item->property("toolTip").toString() == text))
            || (item->property("isFormField").toBool() && item->property("label").toString() == text);
    });
    return found.isEmpty() ? nullptr : found.first();
}

QQuickItem *TagPageHarness::snackBarAction() const
{
    // The bar is drawn above the screens, outside their stack; its action counts as shown
    // once the bar has started to fade in. The bar stays for seconds, so the wait may be as
    // patient as the harness's others: a loaded machine can take over a second to show it.
    QQuickItem *action = nullptr;
    // Each poll searches afresh, so a pointer from an earlier round is never returned.
    const bool shown = QTest::qWaitFor(
        [this, &action] {
            const SnackBarQueue *bars = snackBars();
            if (!bars->isShowing() || bars->actionLabel().isEmpty())
                return false;
            QList<QQuickItem *> found;
            const auto layers = m_window->contentItem()->childItems();
            // Leaves out the screen stack, so a button on a page that happens to have the same
            // label is not mistaken for the snack bar's action.
            for (QQuickItem *layer : layers) {
                if (layer->objectName() == QStringLiteral("lorvanScreenStack"))
                    continue;
                found += shownItems(layer, [label = bars->actionLabel()](QQuickItem *item) {
                    return item->inherits("QQuickAbstractButton") && item->property("text").toString() == label;
                });
            }
            action = found.isEmpty() ? nullptr : found.last();
            return action != nullptr;
        },
        5000);
    return shown ? action : nullptr;
}

void TagPageHarness::click(QQuickItem *item)
{
    // QVERIFY2 returns from this function only: the failure is recorded, but the calling test
    // carries on with its next line.
    QVERIFY2(item, "nothing to click");
    // The centre is mapped to window coordinates, as the mouse event needs. An unscaled item of 40
    // by 20 with its corner at (100, 50) is clicked at (120, 60).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
}

void TagPageHarness::longPress(QQuickItem *item)
{
    QVERIFY2(item, "nothing to press");
    // The signal is named as a string because the item is known here only as a QQuickItem, which
    // does not declare it.
    QSignalSpy held(item, SIGNAL(pressAndHold()));
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(m_window, Qt::LeftButton, {}, centre);
    // Waits for the item's own reaction instead of a fixed time, and releases only then; an
    // earlier release would make it an ordinary click.
    QVERIFY(held.wait(5000));
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, centre);
}

void TagPageHarness::typeInto(QQuickItem *field, const QString &text)
{
    click(field);
    typeText(m_window, text);
}

void TagPageHarness::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_window, key, modifiers);
}

} // namespace lorvan::test
