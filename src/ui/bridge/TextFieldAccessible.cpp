#include "TextFieldAccessible.h"

#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktextinput_p.h>

namespace lorvan {

namespace {

const char *const labelProperty = "fieldLabel";

QAccessibleInterface *textFieldFactory(const QString &, QObject *object)
{
    // Asked for every object the accessibility bus meets: the cheap cast comes first.
    auto *input = qobject_cast<QQuickTextInput *>(object);
    if (!input || !input->property(labelProperty).isValid())
        return nullptr;
    if (!QQuickItemPrivate::get(input)->isAccessible)
        return nullptr;
    return new TextFieldAccessible(input);
}

} // namespace

QString TextFieldAccessible::text(QAccessible::Text textType) const
{
    switch (textType) {
    case QAccessible::Name:
        return item()->property(labelProperty).toString();
    case QAccessible::Value:
        // The character count and every text range are taken from this.
        return static_cast<const QQuickTextInput *>(item())->displayText();
    default:
        return QAccessibleQuickItem::text(textType);
    }
}

void TextFieldAccessible::install()
{
    QAccessible::installFactory(textFieldFactory);
}

} // namespace lorvan
