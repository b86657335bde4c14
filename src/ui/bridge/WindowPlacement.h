#pragma once

#include <QObject>
#include <QRect>
#include <QtQml/qqmlregistration.h>

namespace lorvan {

// Where the window first opens: at its preferred size where the screen has room for it,
// shrunk to the screen's free area where it has not (a small or highly scaled screen), and
// centred in that area. The layouts serve any width, so a narrow window loses nothing.
class WindowPlacement : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static QRect centredWithin(QSize preferred, QRect available);

    // The first geometry on the primary screen, whose free area leaves out panels and docks;
    // a QRectF, the type of a QML rect.
    Q_INVOKABLE static QRectF firstGeometry(int preferredWidth, int preferredHeight);
};

} // namespace lorvan
