#pragma once

#include <QString>

namespace lorvan {

// What a web page says about itself, to fill a new entry's name and notes.
struct PageSummary {
    QString title;       // <title>, or the og:title property without one; empty when neither
    QString description; // <meta name="description">, or og:description; empty when neither

    bool operator==(const PageSummary &) const = default;
};

constexpr qsizetype kPageTitleLimit = 300; // characters; a longer title ends in "…"

// Reads a decoded page by the HTML5 rules (gumbo, as for bookmark files). Entities come out
// decoded; runs of white space, line breaks included, become one blank and the ends are
// trimmed, so a title split over lines in the source reads as one line.
PageSummary summarisePage(const QString &html);

} // namespace lorvan
