#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace lorvan {

// How wide a text is drawn, in the unit of the width it must fit.
using TextWidth = std::function<qreal(const QString &)>;

// The web addresses of a line shortened until the line fits `width`, the rest of the line as it
// was. An address keeps what tells it apart longest: its host and the end of its path
// ("example.org/…/new/0"), losing first its scheme, then its query, then the middle of its
// path; the longest address present is shortened first. Where even the shortest forms do not
// fit, they are returned and the screen cuts the end as for any other text.
QString fitAddresses(const QString &line, qreal width, const TextWidth &widthOf);

// The ever shorter forms in which an address may be shown, the address itself not among them:
// "example.org/a/b/c?q", "example.org/a/b/c?…", "example.org/…/b/c?…", "example.org/…/c?…",
// then the last part of the path losing its first characters ("example.org/…c?…").
QStringList shorterAddressForms(const QString &address);

} // namespace lorvan
