/*
 * Shortens the web addresses in a line step by step until a measure supplied by the caller says
 * the line fits. addressesIn() finds the addresses and prepares the forms of each, composed()
 * rebuilds the line with the forms now chosen, and fitAddresses() moves the widest address that
 * can still shrink to its next form after each failed measurement.
 */
#include "AddressFit.h"

#include <QList>
#include <QRegularExpression>

namespace lorvan {

namespace {

// What stands for the left-out part of an address.
const QChar addressEllipsis(0x2026);

// Start and length refer to the original line and stay fixed, while shown is the index of the form
// in use, 0 being the full address.
struct Address {
    qsizetype start = 0;
    qsizetype length = 0;
    QStringList forms; // the address itself first
    qsizetype shown = 0;
};

// A sentence's punctuation after an address is not part of it; a closing parenthesis is, only
// when the address opened one.
qsizetype lengthWithoutPunctuation(const QString &address)
{
    qsizetype length = address.size();
    while (length > 0) {
        const QChar last = address.at(length - 1);
        const bool closesOwn = last == u')' && address.left(length).count(u'(') >= address.left(length).count(u')');
        if (!QStringView(u".,;:!?'\"").contains(last) && (last != u')' || closesOwn))
            break;
        --length;
    }
    return length;
}

QList<Address> addressesIn(const QString &line)
{
    static const QRegularExpression web(QStringLiteral(R"(\bhttps?://\S+)"), QRegularExpression::CaseInsensitiveOption);
    QList<Address> found;
    for (const QRegularExpressionMatch &match : web.globalMatch(line)) {
        const QString address = match.captured().left(lengthWithoutPunctuation(match.captured()));
        // The length is that of the trimmed address, so punctuation cut from it is copied with the
        // rest of the line.
        found.append({match.capturedStart(), address.size(), QStringList{address} + shorterAddressForms(address)});
    }
    return found;
}

QString composed(const QString &line, const QList<Address> &addresses)
{
    QString text;
    // A position in the original line, not in the text built so far, so the addresses must come in
    // line order.
    qsizetype from = 0;
    for (const Address &address : addresses) {
        text += QStringView(line).mid(from, address.start - from);
        text += address.forms.at(address.shown);
        from = address.start + address.length;
    }
    text += QStringView(line).mid(from);
    return text;
}

} // namespace

QStringList shorterAddressForms(const QString &address)
{
    const qsizetype schemeEnd = address.indexOf(QStringLiteral("://"));
    if (schemeEnd <= 0)
        return {};
    static const QRegularExpression pathStart(QStringLiteral("[/?#]"));
    static const QRegularExpression tailStart(QStringLiteral("[?#]"));
    const qsizetype hostStart = schemeEnd + 3;
    qsizetype pathAt = address.indexOf(pathStart, hostStart);
    if (pathAt < 0)
        pathAt = address.size();
    qsizetype tailAt = address.indexOf(tailStart, pathAt);
    if (tailAt < 0)
        tailAt = address.size();
    const QString host = address.mid(hostStart, pathAt - hostStart);
    const QString path = address.mid(pathAt, tailAt - pathAt);
    const QString tail = address.mid(tailAt);
    // A query or a fragment left out is marked by its first character and an ellipsis.
    const QString tailLeftOut = tail.isEmpty() ? QString() : QString(tail.front()) + addressEllipsis;

    QStringList forms;
    const auto add = [&](const QString &form) {
        // Without a query or fragment the first two forms are equal, and the second is dropped
        // here.
        if (form != address && (forms.isEmpty() || forms.last() != form))
            forms << form;
    };
    add(host + path + tail);
    add(host + path + tailLeftOut);
    // "a/b/c" as its parts; a path ending in "/" keeps it with its last part ("a/b/").
    const QStringList parts = path.mid(1).split(u'/');
    // split() gives at least one part even for an empty path, so last() is valid.
    QString lastPart = parts.last();
    for (qsizetype kept = parts.size() - 1; kept >= 1; --kept) {
        const QString end = parts.mid(parts.size() - kept).join(u'/');
        // "a/b/" splits into "a", "b" and an empty part: keeping two gives "b/", keeping one gives
        // nothing to show.
        if (end.isEmpty())
            continue;
        add(host + u'/' + addressEllipsis + u'/' + end + tailLeftOut);
        lastPart = end;
    }
    // A last part "new" goes on to "…ew" and "…w"; at least one character stays.
    for (qsizetype kept = lastPart.size() - 1; kept >= 1; --kept)
        add(host + u'/' + addressEllipsis + lastPart.right(kept) + tailLeftOut);
    return forms;
}

QString fitAddresses(const QString &line, qreal width, const TextWidth &widthOf)
{
    if (widthOf(line) <= width)
        return line;
    QList<Address> addresses = addressesIn(line);
    // Each pass returns or moves one address a form further, so the loop ends.
    for (;;) {
        const QString text = composed(line, addresses);
        if (widthOf(text) <= width)
            return text;
        Address *longest = nullptr;
        qreal longestWidth = -1;
        for (Address &address : addresses) {
            if (address.shown + 1 >= address.forms.size())
                continue;
            const qreal shownWidth = widthOf(address.forms.at(address.shown));
            // Strictly wider, so of two equally wide addresses the earlier is shortened first.
            if (shownWidth > longestWidth) {
                longest = &address;
                longestWidth = shownWidth;
            }
        }
        if (!longest)
            return text;
        ++longest->shown;
    }
}

} // namespace lorvan
