#include "UiSetup.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>

namespace lorvan {

namespace {

// Debian's fonts-material-design-icons-iconfont installs it here; fontconfig usually knows
// it too, but loading the file directly does not depend on the font cache being current.
constexpr auto iconFontPath = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

QString &iconFamily()
{
    static QString family = QStringLiteral("Material Icons");
    return family;
}

} // namespace

void setUpQuickUi()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(iconFontPath));
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (!families.isEmpty())
        iconFamily() = families.first();

    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
}

QString iconFontFamilyName()
{
    return iconFamily();
}

} // namespace lorvan
