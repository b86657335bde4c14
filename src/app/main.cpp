#include "PlatformBackends.h"
#include "QmlServices.h"
#include "UiSetup.h"
#include "registry/LorvanServices.h"
#include "registry/ServiceRegistry.h"
#include "repository/KeychainSessionStore.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QUrl>

#include <memory>

Q_IMPORT_QML_PLUGIN(LorvanPlugin)

int main(int argc, char *argv[])
{
    lorvan::installPlatformBackends();

    QGuiApplication app(argc, argv);
    // The launcher entry of the same name gives the desktop the program's name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.lorvan.Lorvan"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.lorvan.Lorvan.svg")));
    lorvan::setUpQuickUi();

    lorvan::ServiceRegistry registry;
    lorvan::registerLorvanServices(registry, std::make_shared<lorvan::KeychainSessionStore>());
    lorvan::QmlServices::install(&registry);

    int status = 1;
    {
        QQmlApplicationEngine engine;
        QObject::connect(
            &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
            Qt::QueuedConnection);
        engine.load(QUrl(QStringLiteral("qrc:/Lorvan/LorvanApp.qml")));
        if (!engine.rootObjects().isEmpty())
            status = QGuiApplication::exec();
    }
    // The screens are gone; the containers handle nothing more.
    registry.closeAll();
    lorvan::QmlServices::install(nullptr);
    return status;
}
