#include "formatters.h"

#include "store/time_stamp.h"

#include <cmath>

namespace rivanta {

QString groupedNumber(long long value)
{
    const bool negative = value < 0;
    QString digits = QString::number(negative ? -(unsigned long long)value : (unsigned long long)value);
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, ',');
    return negative ? '-' + digits : digits;
}

QString groupedRounded(double value)
{
    const double rounded = std::isfinite(value) ? std::round(value) : 0.0;
    return groupedNumber(std::fabs(rounded) < 9e18 ? (long long)rounded : 0);
}

QString money(double amount)
{
    return groupedRounded(amount / 1000.0) + QStringLiteral(" ألف دينار عراقي");
}

QString date(const QString &timeStamp)
{
    const auto micros = parseTimeStamp(timeStamp.toStdString());
    if (!micros)
        return QStringLiteral("-");
    return localDateTime(*micros).date().toString(QStringLiteral("dd/MM/yyyy"));
}

QString statusLabel(const QString &status)
{
    if (status == QLatin1String("available"))
        return QStringLiteral("متاحة");
    if (status == QLatin1String("occupied"))
        return QStringLiteral("محجوزة");
    if (status == QLatin1String("maintenance"))
        return QStringLiteral("صيانة");
    return status;
}

QString actionGradient(const QString &label)
{
    if (label.contains(QStringLiteral("حذف")) || label.contains(QStringLiteral("مسح")))
        return QStringLiteral("red");
    if (label.contains(QStringLiteral("إضافة")) || label == QStringLiteral("حجز جديد"))
        return QStringLiteral("green");
    return QStringLiteral("indigo");
}

}  // namespace rivanta
