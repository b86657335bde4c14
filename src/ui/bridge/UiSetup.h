#pragma once

#include <QString>

namespace lorvan {

// Everything the QML screens expect from the process before the first engine is made:
// Roboto as the default font, US English, and the focus shown wherever the keyboard leaves it
// (FocusVisibility).
// Call once, after the QGuiApplication exists.
void setUpQuickUi();

// Family name of the Material Icons font (icons are drawn by ligature name, e.g. "refresh").
QString iconFontFamilyName();

} // namespace lorvan
