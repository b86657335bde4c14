// Renders every screen of Lorvan at one window width into PNG files, signing in to a running
// server as a user would (typing into the login form). Used by screenshots.sh, which starts
// the server and a virtual display.
//
// Usage: lorvan-screenshots SERVER_URL USERNAME PASSWORD OUTPUT_FOLDER WIDTH

#include "AppHarness.h"
#include "SnackBarQueue.h"
#include "UiSetup.h"
#include "repository/MemorySessionStore.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlExtensionPlugin>
#include <QTest>

#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(LorvanPlugin)

using namespace lorvan;
using namespace lorvan::test;

namespace {

class Tour {
public:
    Tour(AppHarness &app, QString folder, int width)
        : m_app(app)
        , m_folder(std::move(folder))
        , m_width(width)
    {
    }

    // Lets animations and pending requests settle, then saves the window.
    void shoot(const QString &name)
    {
        m_app.waitForScreens();
        QTest::qWait(700);
        const QImage image = m_app.window()->grabWindow();
        const QString file = QDir(m_folder).filePath(QStringLiteral("%1-%2.png").arg(name).arg(m_width));
        if (!image.save(file))
            std::fprintf(stderr, "could not write %s\n", qPrintable(file));
        else
            std::printf("%s\n", qPrintable(file));
    }

    bool waitFor(const QString &objectName, int timeout = 10000)
    {
        return QTest::qWaitFor([&] { return m_app.find(objectName) != nullptr; }, timeout);
    }

    bool clickText(const QString &text)
    {
        QQuickItem *item = m_app.findByText(text);
        if (!item) {
            std::fprintf(stderr, "nothing labelled \"%s\" at width %d\n", qPrintable(text), m_width);
            return false;
        }
        m_app.click(item);
        return true;
    }

    // The first item that is visible and lies inside the window: the page of a hidden tab
    // keeps its items "visible" beside the window.
    bool clickOnScreen(const std::function<bool(QQuickItem *)> &matches, const char *what)
    {
        const qreal windowWidth = m_app.window()->width();
        QQuickItem *item = m_app.findVisible([&](QQuickItem *candidate) {
            if (!matches(candidate))
                return false;
            const QPointF centre = candidate->mapToScene(QPointF(candidate->width() / 2, candidate->height() / 2));
            return centre.x() >= 0 && centre.x() < windowWidth;
        });
        if (!item) {
            std::fprintf(stderr, "nothing like %s on screen at width %d\n", what, m_width);
            return false;
        }
        m_app.click(item);
        return true;
    }

    bool clickTextOnScreen(const QString &text)
    {
        return clickOnScreen([&](QQuickItem *item) { return item->property("text").toString() == text; },
                             qPrintable(text));
    }

    bool clickNamedOnScreen(const QString &objectName)
    {
        return clickOnScreen([&](QQuickItem *item) { return item->objectName() == objectName; },
                             qPrintable(objectName));
    }

    void back()
    {
        m_app.pressKey(Qt::Key_Escape);
        m_app.waitForScreens();
    }

private:
    AppHarness &m_app;
    QString m_folder;
    int m_width;
};

int run(const QStringList &args)
{
    const QString url = args.at(1), username = args.at(2), password = args.at(3), folder = args.at(4);
    const int width = args.at(5).toInt();
    QDir().mkpath(folder);

    AppHarness app(std::make_shared<MemorySessionStore>(), width);
    app.window()->setHeight(width > 640 ? 720 : 760);
    Tour tour(app, folder, width);

    tour.shoot(QStringLiteral("login"));
    app.click(app.findByText(QStringLiteral("Login")));
    tour.shoot(QStringLiteral("login-errors"));

    tour.clickText(QStringLiteral("Register"));
    tour.waitFor(QStringLiteral("RegisterPage"));
    app.waitForScreens();
    tour.shoot(QStringLiteral("register"));
    tour.back();

    app.typeInto(app.findByText(QStringLiteral("Url")), url);
    app.typeInto(app.findByText(QStringLiteral("Username")), username);
    app.typeInto(app.findByText(QStringLiteral("Password")), QStringLiteral("not the password"));
    app.pressKey(Qt::Key_Return);
    if (!QTest::qWaitFor([&app] { return app.snackBars()->isShowing(); }, 10000))
        std::fprintf(stderr, "the refused sign-in showed no snack bar\n");
    tour.shoot(QStringLiteral("login-failure"));
    app.snackBars()->dismiss();

    app.typeInto(app.findByText(QStringLiteral("Url")), url);
    app.typeInto(app.findByText(QStringLiteral("Username")), username);
    app.findByText(QStringLiteral("Password"))->setProperty("text", QString());
    app.typeInto(app.findByText(QStringLiteral("Password")), password);
    app.pressKey(Qt::Key_Return);
    if (!tour.waitFor(QStringLiteral("mainLayout"))) {
        std::fprintf(stderr, "sign-in failed: %s\n", qPrintable(app.snackBars()->message()));
        return 1;
    }
    app.snackBars()->dismiss();
    app.waitForLists();
    tour.shoot(QStringLiteral("home-entries"));

    if (tour.clickTextOnScreen(QStringLiteral("add"))) {
        tour.shoot(QStringLiteral("entry-create"));
        tour.back();
    }
    QQuickItem *card = app.findVisible([](QQuickItem *item) { return item->objectName() == "EntryListCard"; });
    if (card) {
        app.click(card);
        tour.shoot(QStringLiteral("entry-detail"));
        if (tour.clickText(QStringLiteral("edit"))) {
            tour.shoot(QStringLiteral("entry-edit"));
            tour.back();
        }
        tour.back();
    }

    // Last on this page, since a ticked tag filters the grid: untick it and close the menu.
    if (tour.clickNamedOnScreen(QStringLiteral("tagSelectorField"))) {
        QTest::qWait(300);
        const auto isOption = [](QQuickItem *item) { return item->objectName().startsWith(QStringLiteral("tagOption_")); };
        tour.clickOnScreen(isOption, "a tag option");
        tour.shoot(QStringLiteral("tag-selector-open"));
        tour.clickOnScreen(isOption, "a tag option");
        tour.clickNamedOnScreen(QStringLiteral("tagSelectorField"));
        QTest::qWait(300);
    }

    // Entries picked with Ctrl+click, the keyboard on the last of them: the contextual bar.
    for (int i = 0; i < 3; ++i) {
        QQuickItem *unpicked = app.findVisible([&app](QQuickItem *item) {
            const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            return item->objectName() == "EntryListCard" && !item->property("picked").toBool() && centre.x() >= 0
                && centre.x() < app.window()->width() && centre.y() < app.window()->height();
        });
        if (!unpicked)
            break;
        const QPointF centre = unpicked->mapToScene(QPointF(unpicked->width() / 2, unpicked->height() / 2));
        QTest::mouseClick(app.window(), Qt::LeftButton, Qt::ControlModifier, centre.toPoint());
    }
    app.pressKey(Qt::Key_Right);
    tour.shoot(QStringLiteral("entries-selection"));
    tour.clickNamedOnScreen(QStringLiteral("clearSelection"));

    tour.clickText(QStringLiteral("Tags"));
    tour.shoot(QStringLiteral("home-tags"));
    if (tour.clickTextOnScreen(QStringLiteral("add"))) {
        tour.shoot(QStringLiteral("tag-create"));
        tour.back();
    }
    if (tour.clickNamedOnScreen(QStringLiteral("tagCard"))) {
        tour.shoot(QStringLiteral("tag-edit"));
        tour.back();
    }

    app.openDrawer();
    tour.shoot(QStringLiteral("drawer"));
    tour.clickText(QStringLiteral("Profile"));
    tour.waitFor(QStringLiteral("ProfilePage"));
    app.waitForScreens();
    tour.shoot(QStringLiteral("profile"));
    tour.clickText(QStringLiteral("Delete all my data"));
    tour.shoot(QStringLiteral("profile-confirm"));
    tour.back();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    lorvan::setUpQuickUi();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: lorvan-screenshots SERVER_URL USERNAME PASSWORD OUTPUT_FOLDER WIDTH\n");
        return 2;
    }
    return run(args);
}
