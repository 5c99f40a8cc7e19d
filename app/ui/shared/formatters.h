#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace rivanta {

// Amount in dinars as thousands: 1234567 -> "1,235 ألف دينار عراقي" (halves away from zero).
// "-", as for a date that cannot be read, when the thousands are not a 64-bit whole number
// (infinite, not a number, or beyond 9.2e18).
QString money(double amount);
// Grouped whole number with Western digits: 1234567 -> "1,234,567".
QString groupedNumber(long long value);
// A real number rounded (halves away from zero) and grouped: 1234.5 -> "1,235"; "-" as above.
QString groupedRounded(double value);
// Stored time stamp to its local calendar day, "dd/MM/yyyy"; "-" when it is not a time stamp.
QString date(const QString &timeStamp);
// A moment as its local day and time, "dd/MM/yyyy HH:mm".
QString dateTime(const QDateTime &moment);
// Wraps text that runs left to right (a phone number, an @account, a folder's path) so
// right-to-left text around it does not reorder it.
QString isolatedLeftToRight(const QString &text);
// Room status to its Arabic label.
QString statusLabel(const QString &status);
// A number of people in Arabic counting: "شخص واحد", "شخصان", "3 أشخاص" up to ten, "11 شخصًا"
// beyond. A count that is not a whole number above zero (stored data may hold anything) keeps
// the plural: "2.5 أشخاص".
QString people(long long count);
QString people(const QString &count);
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
    Q_INVOKABLE static QString actionGradient(const QString &label) { return rivanta::actionGradient(label); }
};

}  // namespace rivanta
