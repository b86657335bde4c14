#pragma once

#include "domain/EntryUrlRule.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace lorvan {

// The entry forms' own check, run when the user submits (the name uses the required-text rule
// that every form shares). Returns the message to show beneath the field, or an empty text.
class EntryFormRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static QString checkUrl(const QString &text);

    Q_INVOKABLE QString urlError(const QString &text) const { return checkUrl(text); }
};

} // namespace lorvan
