/*
 * Turns numbers, time stamps, room states and button labels into the texts and colour names the
 * interface uses, keeping no state between calls. money() and groupedRounded() both pass through
 * roundedWhole() and groupedNumber(), so they share one rounding rule and show the same dash for a
 * value that does not fit.
 */
#include "formatters.h"

#include "store/time_stamp.h"

#include <cmath>
#include <optional>

namespace rivanta {

QString groupedNumber(long long value)
{
    const bool negative = value < 0;
    // Negated as unsigned: the smallest long long has no positive counterpart of its own type.
    QString digits = QString::number(negative ? -(unsigned long long)value : (unsigned long long)value);
    // Runs from the right, so an insertion does not shift the places still to come: 1234567 gets
    // its commas at 4, then at 1.
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, ',');
    return negative ? '-' + digits : digits;
}

namespace {

const QString kUnshown = QStringLiteral("-");

// The whole number nearest `value` (halves away from zero), when it has one that fits.
std::optional<long long> roundedWhole(double value)
{
    // The test below is a negated "less than", so not-a-number, which fails every comparison, is
    // refused too.
    const double rounded = std::round(value);
    // 2^63 exactly: every double below it in size converts without overflow.
    if (!(std::fabs(rounded) < 9223372036854775808.0))
        return std::nullopt;
    return (long long)rounded;
}

}  // namespace

QString groupedRounded(double value)
{
    const auto whole = roundedWhole(value);
    return whole ? groupedNumber(*whole) : kUnshown;
}

QString money(double amount)
{
    // Rounded after the division: 499 shows as 0 thousand, 500 as 1.
    const auto whole = roundedWhole(amount / 1000.0);
    return whole ? groupedNumber(*whole) + QStringLiteral(" ألف دينار عراقي") : kUnshown;
}

QString date(const QString &timeStamp)
{
    const auto micros = parseTimeStamp(timeStamp.toStdString());
    if (!micros)
        return QStringLiteral("-");
    return localDateTime(*micros).date().toString(QStringLiteral("dd/MM/yyyy"));
}

QString dateTime(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString isolatedLeftToRight(const QString &text)
{
    // LEFT-TO-RIGHT ISOLATE ... POP DIRECTIONAL ISOLATE
    return QChar(0x2066) + text + QChar(0x2069);
}

QString statusLabel(const QString &status)
{
    if (status == QLatin1String("available"))
        return QStringLiteral("متاحة");
    if (status == QLatin1String("occupied"))
        return QStringLiteral("محجوزة");
    if (status == QLatin1String("maintenance"))
        return QStringLiteral("صيانة");
    // An unknown status is shown as it is stored.
    return status;
}

QString people(long long count)
{
    if (count == 1)
        return QStringLiteral("شخص واحد");
    if (count == 2)
        return QStringLiteral("شخصان");
    // Three to ten take the plural at the end, and so do zero and negative counts.
    if (count >= 11)
        return QString::number(count) + QStringLiteral(" شخصًا");
    return QString::number(count) + QStringLiteral(" أشخاص");
}

QString people(const QString &count)
{
    bool whole = false;
    const long long n = count.toLongLong(&whole);
    if (whole && n > 0)
        return people(n);
    return count + QStringLiteral(" أشخاص");
}

QString actionGradient(const QString &label)
{
    // Deletion is tested first, so a label that also contains the word for adding is still red.
    if (label.contains(QStringLiteral("حذف")) || label.contains(QStringLiteral("مسح")))
        return QStringLiteral("red");
    if (label.contains(QStringLiteral("إضافة")) || label == QStringLiteral("حجز جديد"))
        return QStringLiteral("green");
    return QStringLiteral("indigo");
}

}  // namespace rivanta
