#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lorvan {

// Lines that name web addresses, fitted to the width of the text that shows them: each address
// keeps its host and the end of its path (see fitAddresses). The whole line stays for the
// screen reader and the tooltip.
//   text: AddressText.fitted(reason, line.font, line.width)
class AddressText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString fitted(const QString &line, const QFont &font, qreal width);
};

} // namespace lorvan
