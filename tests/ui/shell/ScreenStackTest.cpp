// The list of open screens (ScreenStackModel) and the window's ScreenStack that shows it: what
// Navigation opens and closes is what the window shows, the home screen always stays, and
// each window keeps its screens and snack bars to itself. Offscreen windows with the real
// ScreenStack and SnackBarHost; the screens are small pages of the test's own.

#include "Navigation.h"
#include "ScreenStackModel.h"
#include "SnackBar.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;

namespace {

// A window as the program's: the stack with a home screen, and the snack bars above.
const QByteArray windowSource = R"(
import QtQuick
import Lorvan
Window {
    width: 400
    height: 600
    visible: true
    ScreenStack {
        anchors.fill: parent
        focus: true
        initialItem: FocusScope {
            objectName: "home"
            Item { objectName: "homeContent" }
        }
    }
    SnackBarHost { anchors.fill: parent }
}
)";

// One window with its own engine, as every window of the program and of the tests has.
struct Window {
    std::unique_ptr<QQmlEngine> engine = std::make_unique<QQmlEngine>();
    QQuickWindow *window = nullptr;

    Window()
    {
        QQmlComponent component(engine.get());
        // Inside the module's folder, the window sees the module's types as the screens do.
        component.setData(windowSource, QUrl(QStringLiteral("qrc:/Lorvan/ScreenStackTestWindow.qml")));
        window = qobject_cast<QQuickWindow *>(component.create());
        if (!window)
            qFatal("The window did not load: %s", qPrintable(component.errorString()));
        QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
        window->requestActivate();
        if (!QTest::qWaitForWindowExposed(window) || !QTest::qWaitForWindowActive(window))
            qFatal("The window was not shown");
    }
    ~Window() { delete window; }

    ScreenStackModel *screens() const { return ScreenStackModel::of(window); }
    QQuickItem *stack() const { return screens()->view(); }
    QQuickItem *top() const { return stack()->property("currentItem").value<QQuickItem *>(); }
    int depth() const { return stack()->property("depth").toInt(); }
    bool settled() const
    {
        QQuickItem *view = stack();
        return QTest::qWaitFor([view] { return !view->property("busy").toBool(); });
    }
};

class ScreenStackTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_pages;

    QUrl page(const char *name) const { return QUrl::fromLocalFile(m_pages.filePath(QLatin1String(name))); }

    void writePage(const char *name, const QByteArray &source)
    {
        QFile file(m_pages.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(source);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pages.isValid());
        writePage("Plain.qml",
                  "import QtQuick\nFocusScope { property string label; Item { objectName: \"inner\" } }\n");
        writePage("Broken.qml", "import QtQuick\nFocusScope { nonsense: 1 }\n");
    }

    void theWindowShowsTheListOfScreens()
    {
        Window shown;
        ScreenStackModel *screens = shown.screens();
        QVERIFY(screens);
        QCOMPARE(screens->count(), 0);
        QCOMPARE(shown.depth(), 1);

        QObject *first = screens->open(page("Plain.qml"), {{QStringLiteral("label"), QStringLiteral("first")}});
        QVERIFY(first);
        QCOMPARE(first->property("label").toString(), QStringLiteral("first"));
        QObject *second = screens->open(page("Plain.qml"), {{QStringLiteral("label"), QStringLiteral("second")}});
        QCOMPARE(shown.top(), second);
        QCOMPARE(shown.depth(), 3);
        const QModelIndex top = screens->index(1);
        QCOMPARE(top.data(ScreenStackModel::ScreenRole).value<QObject *>(), second);
        QCOMPARE(top.data(ScreenStackModel::SourceRole).toUrl(), page("Plain.qml"));
        QCOMPARE(top.data(ScreenStackModel::PropertiesRole).toMap().value("label").toString(),
                 QStringLiteral("second"));

        // Only the top screen closes by name; the screen beneath stays where it is.
        QVERIFY(!Navigation::closeScreen(first));
        QCOMPARE(shown.depth(), 3);
        QVERIFY(Navigation::closeScreen(second));
        QCOMPARE(screens->count(), 1);
        QCOMPARE(shown.top(), first);
        QVERIFY(shown.settled());

        // Escape closes the top screen through the list; the home screen stays whatever is asked.
        QTest::keyClick(shown.window, Qt::Key_Escape);
        QCOMPARE(screens->count(), 0);
        QCOMPARE(shown.depth(), 1);
        screens->open(page("Plain.qml"), {});
        screens->close(5);
        QCOMPARE(screens->count(), 0);
        QCOMPARE(shown.depth(), 1);
        QCOMPARE(shown.top()->objectName(), QStringLiteral("home"));
    }

    void aPageThatCannotBeMadeLeavesNoRow()
    {
        Window shown;
        ScreenStackModel *screens = shown.screens();
        QCOMPARE(screens->open(page("Broken.qml"), {}), nullptr);
        QCOMPARE(screens->count(), 0);
        QCOMPARE(shown.depth(), 1);
        QVERIFY(screens->open(page("Plain.qml"), {}));
        QCOMPARE(screens->count(), 1);
        QCOMPARE(shown.depth(), 2);
    }

    void aScreenIsWhatItsItemsArePartOf()
    {
        Window shown;
        QQuickItem *home = shown.top();
        QObject *opened = shown.screens()->open(page("Plain.qml"), {});
        const auto containing = [](QObject *item) {
            auto *navigation = qobject_cast<NavigationAttached *>(qmlAttachedPropertiesObject<Navigation>(item));
            return navigation->containingScreen();
        };
        QCOMPARE(containing(opened->findChild<QQuickItem *>(QStringLiteral("inner"))), opened);
        QCOMPARE(containing(opened), opened);
        QCOMPARE(containing(home->findChild<QQuickItem *>(QStringLiteral("homeContent"))), home);
        QCOMPARE(containing(shown.stack()), nullptr);
    }

    void closingAScreenTakesItsSnackBarsAlong()
    {
        Window shown;
        QObject *screen = shown.screens()->open(page("Plain.qml"), {});
        SnackBarQueue *bars = SnackBar::queueOf(shown.window);
        QVERIFY(bars);
        const auto bar = [](const char *message, QObject *owner) {
            SnackBarQueue::Bar made;
            made.message = QLatin1String(message);
            made.owner = owner;
            return made;
        };
        bars->show(bar("owned, shown", screen->findChild<QQuickItem *>(QStringLiteral("inner"))));
        bars->show(bar("free", nullptr));
        bars->show(bar("owned, waiting", screen));

        shown.screens()->close(1);
        QVERIFY(bars->isShowing());
        QCOMPARE(bars->message(), QStringLiteral("free"));
        QCOMPARE(bars->waitingCount(), 0);
    }

    void eachWindowKeepsItsScreensAndBars()
    {
        Window one;
        Window other;
        QVERIFY(one.screens() != other.screens());
        QVERIFY(SnackBar::queueOf(one.window) != SnackBar::queueOf(other.window));
        QVERIFY(one.screens()->open(page("Plain.qml"), {}));
        SnackBarQueue::Bar bar;
        bar.message = QStringLiteral("only here");
        SnackBar::queueOf(one.window)->show(bar);

        QCOMPARE(one.depth(), 2);
        QCOMPARE(other.depth(), 1);
        QCOMPARE(other.screens()->count(), 0);
        QVERIFY(!SnackBar::queueOf(other.window)->isShowing());
        // A screen of one window is not the top screen of the other's list.
        QVERIFY(!other.screens()->closeTop(one.top()));
        QCOMPARE(one.depth(), 2);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ScreenStackTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ScreenStackTest.moc"
