#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace lorvan {

// Which screens this build of the module contains, by type name, so that a host can show a
// placeholder for a screen that is not part of it yet.
class ModuleScreens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static bool contains(const QString &typeName);
    Q_INVOKABLE static QUrl url(const QString &typeName);
};

} // namespace lorvan
