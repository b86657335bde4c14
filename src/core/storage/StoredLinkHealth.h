#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace lorvan {

// What a check found at a link, as kept between runs.
enum class StoredLinkClass {
    Ok,      // answered 2xx where it was asked, or after a temporary redirect
    Moved,   // permanently redirected to another address that answers
    Gone,    // 404, 410 or a host name that does not exist
    Failing, // 5xx, refused, reset, timed out, or redirects that lead nowhere
    Unsure,  // the site would not let itself be checked (401, 403, 429, TLS)
};

// The words the class is kept under in the database ("ok", "moved", ...), so that the file
// reads plainly and a reordering of the enum cannot change what an older file means.
QString storedLinkClassName(StoredLinkClass linkClass);
std::optional<StoredLinkClass> storedLinkClassNamed(QStringView name);

// One link's latest check. Plain values only: the checker's own result type is converted to
// and from this one by whoever joins the two.
struct StoredLinkHealth {
    QString url; // normalised (normaliseUrl); the store normalises what it is given
    StoredLinkClass linkClass = StoredLinkClass::Unsure;
    int httpStatus = 0;  // the last answer's status; 0 when no answer came
    QString finalUrl;    // where the redirects ended; empty when there were none
    QString reason;      // what the user is shown, in plain words
    QDateTime checkedAt; // in UTC, to the millisecond

    bool operator==(const StoredLinkHealth &other) const = default;
};

} // namespace lorvan
