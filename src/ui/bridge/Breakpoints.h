#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace lorvan {

// Window size classes that choose between layouts.
class Breakpoints : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Strictly wider than 640 logical pixels; a width that is not a number is not medium.
    Q_INVOKABLE static bool isMediumScreen(double width);
};

} // namespace lorvan
