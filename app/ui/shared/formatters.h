#pragma once

#include "common/text.h"
#include "ui/shared/text_face.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace rivanta {

// Amount in dinars as thousands: 1234567 -> "1,235 ألف دينار عراقي" (halves away from zero).
// "-", as for a date that cannot be read, when the thousands are not a 64-bit whole number
// (infinite, not a number, or beyond 9.2e18).
QString money(double amount);
// A real number rounded (halves away from zero) and grouped: 1234.5 -> "1,235"; "-" as above.
QString groupedRounded(double value);
// Stored time stamp to its local calendar day, "dd/MM/yyyy"; "-" when it is not a time stamp.
QString date(const QString &timeStamp);
// A moment as its local day and time, "dd/MM/yyyy HH:mm".
QString dateTime(const QDateTime &moment);
// Room status to its Arabic label.
QString statusLabel(const QString &status);
// What a count counts, for `counted`.
enum class Counted { People, Days, Nights, Rooms };
// A count with its noun as Arabic agrees them: one and two are the noun alone ("شخص واحد",
// "شخصان"); 3 to 10 take the plural ("3 أشخاص"); 11 to 99 the singular accusative ("11 شخصًا");
// from 100 on the last two digits decide as above, a round hundred or one or two past it taking
// the singular ("100 شخص", "103 أشخاص", "111 شخصًا"). Zero and negatives keep the plural.
QString counted(long long count, Counted what);
// The same for a count as stored data holds it: one that is not a whole number (stored data may
// hold anything) is shown as it is, with the plural: "2.5 أشخاص".
QString counted(const QString &count, Counted what);
inline QString people(long long count) { return counted(count, Counted::People); }
inline QString people(const QString &count) { return counted(count, Counted::People); }
inline QString days(long long count) { return counted(count, Counted::Days); }
inline QString nights(long long count) { return counted(count, Counted::Nights); }
inline QString rooms(long long count) { return counted(count, Counted::Rooms); }
// A name as a line of this right-to-left interface shows it: one that starts with a Latin word
// but holds Arabic letters ("Sara أحمد") gets a right-to-left mark in front, so it reads from the
// right as its Arabic neighbours do instead of taking its direction from its first letter. Any
// other text is returned as it is.
QString rightToLeftLine(const QString &text);
// Background of a primary button, from its label: "red", "green" or "indigo".
QString actionGradient(const QString &label);

// The formatters for QML.
class Format : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static QString money(double amount) { return rivanta::money(amount); }
    Q_INVOKABLE static QString grouped(double value) { return rivanta::groupedRounded(value); }
    Q_INVOKABLE static QString date(const QString &timeStamp) { return rivanta::date(timeStamp); }
    Q_INVOKABLE static QString statusLabel(const QString &status) { return rivanta::statusLabel(status); }
    Q_INVOKABLE static QString people(const QString &count) { return rivanta::people(count); }
    Q_INVOKABLE static QString days(const QString &count) { return counted(count, Counted::Days); }
    Q_INVOKABLE static QString nights(const QString &count) { return counted(count, Counted::Nights); }
    Q_INVOKABLE static QString rooms(const QString &count) { return counted(count, Counted::Rooms); }
    Q_INVOKABLE static QString actionGradient(const QString &label) { return rivanta::actionGradient(label); }
    Q_INVOKABLE static QString face(const QString &text) { return faceFor(text); }
    Q_INVOKABLE static QString rightToLeft(const QString &text) { return rightToLeftLine(text); }
};

}  // namespace rivanta
