#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lorvan {

// Counts as every text of the program writes them, grouped by thousands ("3,000"), for the
// screens; the C++ texts use groupedCount itself, so that both read alike.
class Counts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString grouped(int count);
    // The count and the word that goes with it: "1 entry", "3,000 entries".
    Q_INVOKABLE static QString counted(int count, const QString &one, const QString &many);
};

} // namespace lorvan
