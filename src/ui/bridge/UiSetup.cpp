#include "UiSetup.h"

#include "FocusVisibility.h"
#include "ItemAccessible.h"
#include "TextFieldAccessible.h"

#include <QFont>
#include <QGuiApplication>
#include <QLocale>

namespace lorvan {

void setUpQuickUi()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(14);
    QGuiApplication::setFont(font);

    ItemAccessible::install();
    TextFieldAccessible::install();
    FocusVisibility::install();
}

QString iconFontFamilyName()
{
    // Debian's fonts-material-design-icons-iconfont registers it with fontconfig. Adding the
    // file again as an application font would make fontconfig read the whole font (every
    // glyph, for its coverage) at each start, for a family it already knows.
    return QStringLiteral("Material Icons");
}

} // namespace lorvan
