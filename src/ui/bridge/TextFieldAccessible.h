#pragma once

#include "ItemAccessible.h"

namespace lorvan {

// How the program's text fields appear to screen readers. Qt reports no name at all for a
// password edit, so that a name taken from the text could never give the password away;
// that also drops the label the user needs to hear ("Password", "Repeat Password"). This
// keeps all of Qt's own interface for a field (role, states, caret, actions), names it by
// its label, which is never what was typed, and reports its text as the field shows it:
// one mask character for each typed one in a masked field.
class TextFieldAccessible : public ItemAccessible {
public:
    using ItemAccessible::ItemAccessible;

    using ItemAccessible::text;
    QString text(QAccessible::Text textType) const override;

    // Makes every text input that declares a `fieldLabel` property use this interface.
    // Qt makes a field's interface once, often before the field's echo mode is bound, so
    // the choice cannot wait for the mode. Call once, after the application object exists
    // and after ItemAccessible::install(), so that this one is asked first.
    static void install();
};

} // namespace lorvan
