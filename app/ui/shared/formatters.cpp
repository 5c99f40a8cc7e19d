/*
 * Turns stored values into the Arabic texts the interface shows. Amounts and real numbers pass
 * through roundedWhole(), then grouping, then signedNumber(); counts pass through counted(), which
 * picks the form of the noun that fits the number. Values that cannot be converted still yield
 * something to show: a dash for numbers and time stamps, the raw text for statuses and counts. The
 * functions share no changing state.
 */
#include "formatters.h"

#include "store/record_views.h"
#include "store/time_stamp.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace rivanta {

namespace {

const QString kUnshown = QStringLiteral("-");

// The whole number nearest `value` (halves away from zero), when it has one that fits.
std::optional<long long> roundedWhole(double value)
{
    const double rounded = std::round(value);
    // 2^63 exactly: every double below it in size converts without overflow.
    if (!(std::fabs(rounded) < 9223372036854775808.0))
        return std::nullopt;
    return (long long)rounded;
}

// A number for right-to-left text: a negative one kept left to right, so "-3" never reads "3-".
QString signedNumber(const QString &number)
{
    return number.startsWith(u'-') ? isolatedLeftToRight(number) : number;
}

}  // namespace

QString groupedRounded(double value)
{
    const auto whole = roundedWhole(value);
    return whole ? signedNumber(groupedNumber(*whole)) : kUnshown;
}

QString money(double amount)
{
    // Rounding follows the division, so it works on thousands: -1500 becomes -1.5 and then -2,
    // while 499 becomes 0. An amount of -400 also gives a plain 0, since the whole number carries
    // no minus sign.
    const auto whole = roundedWhole(amount / 1000.0);
    return whole ? signedNumber(groupedNumber(*whole)) + QStringLiteral(" ألف دينار عراقي") : kUnshown;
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

QString statusLabel(const QString &status)
{
    switch (roomStatusOf(status.toStdString())) {
    case RoomStatus::Available:
        return QStringLiteral("متاحة");
    case RoomStatus::Occupied:
        return QStringLiteral("محجوزة");
    case RoomStatus::Maintenance:
        return QStringLiteral("صيانة");
    case RoomStatus::Unknown:
        break;
    }
    // A status outside the three known ones is shown as it was stored.
    return status;
}

namespace {

// `one` and `two` are complete phrases that already contain the count; the other three are bare
// nouns that follow a number.
struct CountWords {
    const char16_t *one, *two, *plural, *accusative, *singular;
};

const CountWords &wordsFor(Counted what)
{
    static const CountWords people{u"شخص واحد", u"شخصان", u"أشخاص", u"شخصًا", u"شخص"};
    static const CountWords days{u"يوم واحد", u"يومان", u"أيام", u"يومًا", u"يوم"};
    static const CountWords nights{u"ليلة واحدة", u"ليلتان", u"ليالٍ", u"ليلة", u"ليلة"};
    static const CountWords rooms{u"غرفة واحدة", u"غرفتان", u"غرف", u"غرفة", u"غرفة"};
    switch (what) {
    case Counted::People:
        return people;
    case Counted::Days:
        return days;
    case Counted::Nights:
        return nights;
    case Counted::Rooms:
        break;
    }
    return rooms;
}

QString withNumber(const QString &number, const char16_t *noun)
{
    return number + u' ' + QString::fromUtf16(noun);
}

}  // namespace

QString counted(long long count, Counted what)
{
    const CountWords &words = wordsFor(what);
    if (count == 1)
        return QString::fromUtf16(words.one);
    if (count == 2)
        return QString::fromUtf16(words.two);
    const QString number = signedNumber(QString::number(count));
    // Zero and negatives leave before the remainder is taken: -5 % 100 is -5 in C++, which would
    // fall through to the singular.
    if (count < 1)
        return withNumber(number, words.plural);
    // 205 leaves 5 and takes the plural, 215 leaves 15 and takes the accusative, 302 leaves 2 and
    // takes the singular.
    const long long lastTwo = count % 100;
    if (lastTwo >= 3 && lastTwo <= 10)
        return withNumber(number, words.plural);
    if (lastTwo >= 11)
        return withNumber(number, words.accusative);
    return withNumber(number, words.singular);
}

QString counted(const QString &count, Counted what)
{
    bool whole = false;
    // The conversion also fails for a whole number beyond 64 bits, which is then shown as text
    // like any other unreadable count.
    const long long n = count.toLongLong(&whole);
    if (whole)
        return counted(n, what);
    return withNumber(count, wordsFor(what).plural);
}

QString rightToLeftLine(const QString &text)
{
    const bool holdsRightToLeft = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
    });
    // isRightToLeft() goes by the first strongly directional character, so text that already
    // starts with Arabic gets no mark. U+200F is the invisible right-to-left mark.
    return holdsRightToLeft && !text.isRightToLeft() ? QChar(0x200F) + text : text;
}

QString actionGradient(const QString &label)
{
    // Deletion is tested first, so a label holding both a delete and an add word is red. These
    // words match anywhere in the label, whereas the new-booking label below must match whole.
    if (label.contains(QStringLiteral("حذف")) || label.contains(QStringLiteral("مسح")))
        return QStringLiteral("red");
    if (label.contains(QStringLiteral("إضافة")) || label == QStringLiteral("حجز جديد"))
        return QStringLiteral("green");
    return QStringLiteral("indigo");
}

}  // namespace rivanta
