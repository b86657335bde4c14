/*
 * Makes the attached object as a child of its item, and finds an existing one or gives null.
 */
#include "FocusHome.h"

#include <QtQml/qqml.h>

namespace lorvan {

FocusHomeAttached *FocusHome::qmlAttachedProperties(QObject *object)
{
    return new FocusHomeAttached(object);
}

FocusHomeAttached *FocusHome::of(QObject *item)
{
    return qobject_cast<FocusHomeAttached *>(qmlAttachedPropertiesObject<FocusHome>(item, false));
}

} // namespace lorvan
