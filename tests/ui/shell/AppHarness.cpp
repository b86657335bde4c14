/*
 * Starts the whole application for a test: services, QML engine and a real window, driven by
 * simulated mouse and key events. The constructor registers the services, listens to the blocs and
 * then loads the QML; the destructor undoes this once running requests have finished. Items are
 * looked up afresh by object name or text among those shown, and the helpers that act on the
 * window build on these lookups. Waiting helpers poll with the event loop running, so replies and
 * animations can make progress meanwhile.
 */
#include "AppHarness.h"

#include "QuickItemSearch.h"

#include "QmlServices.h"
#include "SnackBar.h"
#include "bloc/authentication/AuthenticationBloc.h"
#include "bloc/entries/EntriesBloc.h"
#include "bloc/login/LoginBloc.h"
#include "bloc/tags/TagBloc.h"
#include "registry/LorvanServices.h"
#include "repository/MemorySessionStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace lorvan::test {

// Fills a store with a token, address and user name before any service reads it, so a harness
// given this store starts with a saved session.
std::shared_ptr<MemorySessionStore> signedInStore(const QString &url)
{
    auto store = std::make_shared<MemorySessionStore>();
    store->setValue(SessionKey::Token, QStringLiteral("token-1"));
    store->setValue(SessionKey::Url, url);
    store->setValue(SessionKey::Username, QStringLiteral("ada"));
    return store;
}

namespace {

// Appends every event the bloc reports to the list. The lambda holds the list by reference and the
// connection has no context object, so the list must live as long as the bloc can emit.
template<class Container> void record(ServiceRegistry &registry, QStringList &events)
{
    QObject::connect(registry.get<Container>().get(), &BlocBase::eventAdded,
                     [&events](const QString &event) { events.append(event); });
}

} // namespace

// The order matters. The services must be installed before the QML that uses them is loaded, and
// the recording is connected before that too, so events added during start-up are in the list. A
// window that fails to load or show ends the test program through qFatal, since no test could go
// on without it.
AppHarness::AppHarness(std::shared_ptr<SessionStore> store, int width)
{
    registerLorvanServices(m_registry, std::move(store));
    QmlServices::install(&m_registry);
    record<AuthenticationBloc>(m_registry, m_events);
    record<LoginBloc>(m_registry, m_events);
    record<EntriesBloc>(m_registry, m_events);
    record<TagBloc>(m_registry, m_events);

    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->load(QUrl(QStringLiteral("qrc:/Lorvan/LorvanApp.qml")));
    if (m_engine->rootObjects().isEmpty())
        qFatal("LorvanApp did not load");
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    m_window->setWidth(width);
    m_window->setHeight(720);
    m_window->show();
    m_window->requestActivate();
    if (!QTest::qWaitForWindowExposed(m_window) || !QTest::qWaitForWindowActive(m_window))
        qFatal("The window was not shown");
}

// The result of the wait is dropped: after ten seconds teardown goes ahead anyway. The engine goes
// first, so no QML is left using the blocs when the registry closes them, and the installed
// registry pointer is cleared last.
AppHarness::~AppHarness()
{
    // Let requests under way finish before the client that carries them goes away.
    (void)QTest::qWaitFor(
        [this] {
            return !std::holds_alternative<EntriesStateLoading>(m_registry.get<EntriesBloc>()->state())
                && !std::holds_alternative<TagStateLoading>(m_registry.get<TagBloc>()->state())
                && !std::holds_alternative<LoginStateInProgress>(m_registry.get<LoginBloc>()->state());
        },
        10000);
    m_engine.reset();
    m_registry.closeAll();
    QmlServices::install(nullptr);
}

SnackBarQueue *AppHarness::snackBars() const
{
    return SnackBar::queueOf(m_window);
}

QQuickItem *AppHarness::find(const QString &objectName) const
{
    return findVisible([&objectName](QQuickItem *item) { return item->objectName() == objectName; });
}

// Buttons match on text, label or tool tip, so an icon button can be found by its tool tip. Other
// items match on label alone; a plain text item showing the same words is passed over.
QQuickItem *AppHarness::findByText(const QString &text) const
{
    return findVisible([&text](QQuickItem *item) {
        for (const char *name : {"text", "label", "toolTip"}) {
            const QVariant value = item->property(name);
            if (value.isValid() && value.toString() == text && item->inherits("QQuickAbstractButton"))
                return true;
            if (value.isValid() && value.toString() == text && std::string_view(name) == "label")
                return true;
        }
        return false;
    });
}

// Returns the first match among the shown items, or null when there is none, so callers can poll
// it until something appears.
QQuickItem *AppHarness::findVisible(const std::function<bool(QQuickItem *)> &matches) const
{
    const QList<QQuickItem *> found = shownItems(m_window->contentItem(), matches);
    return found.isEmpty() ? nullptr : found.first();
}

// A failed QVERIFY here records the failure and returns from this helper, not from the test that
// called it.
void AppHarness::waitForScreens()
{
    QQuickItem *stack = find(QStringLiteral("lorvanScreenStack"));
    QVERIFY(stack);
    QTRY_VERIFY(!stack->property("busy").toBool());
}

void AppHarness::waitForLists()
{
    // Both blocs must have reached data or an error. An error counts as settled, so tests of
    // failing requests can wait here too.
    const auto settled = [this] {
        const EntriesState &entries = m_registry.get<EntriesBloc>()->state();
        const TagState &tags = m_registry.get<TagBloc>()->state();
        return (std::holds_alternative<EntriesStateData>(entries) || std::holds_alternative<EntriesStateError>(entries))
            && (std::holds_alternative<TagStateData>(tags) || std::holds_alternative<TagStateError>(tags));
    };
    QTRY_VERIFY(settled());
}

void AppHarness::openDrawer()
{
    click(findByText(QStringLiteral("Open navigation menu")));
    QTRY_VERIFY(find(QStringLiteral("MainDrawer")));
    // Being found is not enough: the drawer is still sliding in until its progress reaches 1, and
    // a click before that could miss its target.
    QTRY_COMPARE(find(QStringLiteral("MainDrawer"))->property("_progress").toDouble(), 1.0);
}

// Picks a file in the non-native dialog as a user would, and returns false if the dialog does not
// open or take the file within ten seconds for each wait.
bool AppHarness::chooseFile(const QString &path)
{
    QQuickItem *wrapper = nullptr;
    QObject *dialog = nullptr;
    QObject *chooser = nullptr;
    const bool open = QTest::qWaitFor(
        [&] {
            wrapper = find(QStringLiteral("fileChooser"));
            dialog = wrapper ? wrapper->property("dialog").value<QObject *>() : nullptr;
            if (!dialog || !dialog->property("visible").toBool())
                return false;
            // The dialog's inner window type is private to Qt, so it is found through its attached
            // object, recognised by class name, whose parent is the chooser itself. Invisible
            // choosers are skipped.
            for (QObject *attached : m_window->findChildren<QObject *>()) {
                if (qstrcmp(attached->metaObject()->className(), "QQuickFileDialogImplAttached") == 0
                    && attached->parent()->property("visible").toBool())
                    chooser = attached->parent();
            }
            return chooser != nullptr;
        },
        10000);
    if (!open)
        return false;
    const QUrl url = QUrl::fromLocalFile(path);
    chooser->setProperty("currentFolder", QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    chooser->setProperty("selectedFile", url);
    // The file is set on the chooser but accepted on the dialog; the wait below confirms that the
    // choice has reached the dialog.
    QMetaObject::invokeMethod(dialog, "accept");
    return QTest::qWaitFor([&] { return dialog->property("selectedFile").toUrl() == url; }, 10000);
}

void AppHarness::click(QQuickItem *item)
{
    QVERIFY2(item, "nothing to click");
    // A positioner or a view places its items when the window is next laid out, which nothing
    // may have asked for yet offscreen (a menu just opened): the item is clicked where it is
    // about to be drawn.
    for (QQuickItem *up = item; up; up = up->parentItem()) {
        if (QQuickTest::qIsPolishScheduled(up))
            QQuickTest::qWaitForPolish(up, 1000);
    }
    // Computed after the layout above, which may still have moved or resized the item.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
}

// The click gives the field focus; the keys are then sent to the window, which passes them to the
// focused item. The key code is 0, so the field gets the character from the event's text alone.
void AppHarness::typeInto(QQuickItem *field, const QString &text)
{
    click(field);
    // QTest types whole strings only into widgets; a window takes one key at a time.
    for (const QChar character : text) {
        const QString one(character);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, one);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, one);
        QCoreApplication::sendEvent(m_window, &press);
        QCoreApplication::sendEvent(m_window, &release);
    }
}

void AppHarness::pressKey(Qt::Key key)
{
    QTest::keyClick(m_window, key);
}

} // namespace lorvan::test
