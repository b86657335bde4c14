/*
 * Turns the verdict of isValidEntryUrl into a message, empty when valid.
 */
#include "EntryFormRules.h"

namespace lorvan {

QString EntryFormRules::checkUrl(const QString &text)
{
    return isValidEntryUrl(text) ? QString() : QStringLiteral("Please enter a valid url");
}

} // namespace lorvan
