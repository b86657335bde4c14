#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lorvan {

// The checks every form shares, run when the user submits. Each returns the message to show
// under the field, or an empty text when the field passes.
class FormRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // An empty text fails; any other text passes, blanks only included (never trimmed).
    Q_INVOKABLE static QString requiredText(const QString &text);
    // Exact, character by character: a trailing blank makes two texts differ.
    Q_INVOKABLE static bool passwordsMatch(const QString &password, const QString &repeated);
};

} // namespace lorvan
