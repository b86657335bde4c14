#include "PlatformBackends.h"
#include "QmlServices.h"
#include "UiSetup.h"
#include "registry/LorvanServices.h"
#include "registry/ServiceRegistry.h"
#include "repository/KeychainSessionStore.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include <memory>

Q_IMPORT_QML_PLUGIN(LorvanPlugin)

namespace {

// A sign-in just before the window closes must still reach the keyring, or the next start
// would find the user signed out. The wait is bounded so that a stuck keyring never keeps
// the program from ending.
void waitForCredentialSaves(lorvan::KeychainSessionStore &store)
{
    if (store.pendingSaves() == 0)
        return;
    QEventLoop loop;
    QObject::connect(&store, &lorvan::KeychainSessionStore::savesSettled, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
}

// Drawing the SVG icon at the sizes a window manager asks for takes a few milliseconds
// and loads the SVG module; the window's first frame need not wait for it.
void setWindowIconAfterFirstFrame(QQmlApplicationEngine &engine)
{
    const auto setIcon = [] { QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.lorvan.Lorvan.svg"))); };
    auto *window
        = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window) {
        setIcon();
        return;
    }
    // Frames are swapped on the render thread, so several may be announced before the first
    // announcement reaches this thread; only that first one sets the icon.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [connection, setIcon] {
            if (!*connection)
                return;
            QObject::disconnect(*connection);
            *connection = {};
            setIcon();
        },
        Qt::QueuedConnection);
}

} // namespace

int main(int argc, char *argv[])
{
    lorvan::installPlatformBackends();

    QGuiApplication app(argc, argv);
    // The launcher entry of the same name gives the desktop the program's name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.lorvan.Lorvan"));
    lorvan::setUpQuickUi();

    lorvan::ServiceRegistry registry;
    const auto sessionStore = std::make_shared<lorvan::KeychainSessionStore>();
    lorvan::registerLorvanServices(registry, sessionStore);
    lorvan::QmlServices::install(&registry);

    int status = 1;
    {
        QQmlApplicationEngine engine;
        QObject::connect(
            &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
            Qt::QueuedConnection);
        engine.load(QUrl(QStringLiteral("qrc:/Lorvan/LorvanApp.qml")));
        setWindowIconAfterFirstFrame(engine);
        if (!engine.rootObjects().isEmpty())
            status = QGuiApplication::exec();
    }
    // The screens are gone; the containers handle nothing more.
    registry.closeAll();
    lorvan::QmlServices::install(nullptr);
    waitForCredentialSaves(*sessionStore);
    return status;
}
