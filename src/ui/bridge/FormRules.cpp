/*
 * Stateless comparisons of the text as given: two empty passwords match, so emptiness is for
 * requiredText() to catch.
 */
#include "FormRules.h"

namespace lorvan {

QString FormRules::requiredText(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("Please enter some text") : QString();
}

bool FormRules::passwordsMatch(const QString &password, const QString &repeated)
{
    return password == repeated;
}

} // namespace lorvan
