/*
 * Turns stored JSON values into text or numbers, and converts numbers between the grouped form
 * people read and the plain form parsers take. Strings pass through unquoted, while other non-null
 * values become compact JSON. Typed numbers are first normalised character by character, and only
 * then checked for thousands groups, so both steps see Western digits and an ASCII sign and point.
 * The functions keep no state between calls.
 */
#include "text.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace rivanta {

std::string textOf(const Json &value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return {};
    return compactJson(value);
}

QString displayText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    return QString::fromStdString(textOf(value));
}

double numberOrZero(const Json &value)
{
    // Booleans count as 0 too, and integers beyond 2^53 may be rounded in the conversion.
    return value.is_number() ? value.get<double>() : 0.0;
}

QString groupedNumber(long long value)
{
    const bool negative = value < 0;
    // Unsigned, so the most negative value has a magnitude too.
    QString digits = QString::number(negative ? 0 - (unsigned long long)value : (unsigned long long)value);
    // Working from the right keeps the positions still to come valid: 1234567 gets commas at 4,
    // then 1. Stopping at 0 keeps 123456 from starting with one.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return negative ? u'-' + digits : digits;
}

namespace {

bool isGroupSeparator(QChar c)
{
    return c == u',' || c == QChar(0x066C) || c == QChar(0x060C) || c == u' ' || c == QChar(0x00A0) ||
           c == QChar(0x202F) || c == QChar(0x2009);
}

bool isDirectionMark(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// "1,234,567": one kind of separator, a first group of one to three digits, then groups of three.
bool groupedByThousands(QStringView whole, QChar separator)
{
    // The split keeps empty parts, so a leading, doubled or trailing separator fails the size test
    // below.
    const auto groups = whole.split(separator);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const qsizetype size = groups[i].size();
        if (i == 0 ? size < 1 || size > 3 : size != 3)
            return false;
        for (const QChar c : groups[i])
            if (c < u'0' || c > u'9')
                return false;
    }
    return true;
}

}  // namespace

QString westernNumberText(const QString &typed)
{
    QString text;
    text.reserve(typed.size());
    for (const QChar c : typed) {
        const char16_t u = c.unicode();
        if (isDirectionMark(c))
            continue;
        if (u >= 0x0660 && u <= 0x0669)
            text += QChar(u'0' + (u - 0x0660));
        else if (u >= 0x06F0 && u <= 0x06F9)
            text += QChar(u'0' + (u - 0x06F0));
        else if (u == 0x066B)
            text += u'.';
        else if (u == 0x2212)
            text += u'-';
        else
            text += c;
    }
    // Trimming waits until the direction marks are gone, as a mark outside a space would shield
    // it.
    text = text.trimmed();

    // The whole digits run from after the sign to the point or the exponent.
    const qsizetype start = !text.isEmpty() && (text[0] == u'+' || text[0] == u'-') ? 1 : 0;
    qsizetype end = start;
    while (end < text.size() && text[end] != u'.' && text[end] != u'e' && text[end] != u'E')
        ++end;
    const QStringView whole = QStringView(text).sliced(start, end - start);
    const auto found = std::find_if(whole.begin(), whole.end(), isGroupSeparator);
    // The first separator found must account for every group: "1,234 567" splits at the comma into
    // "1" and "234 567", and is returned with both separators.
    if (found == whole.end() || !groupedByThousands(whole, *found))
        return text;
    const QChar separator = *found;
    QString digits = whole.toString();
    digits.remove(separator);
    // For "-1,234.5", start is 1 and end is 6, so "-", "1234" and ".5" are joined.
    return text.left(start) + digits + text.mid(end);
}

QString isolatedLeftToRight(const QString &text)
{
    // LEFT-TO-RIGHT ISOLATE ... POP DIRECTIONAL ISOLATE
    return QChar(0x2066) + text + QChar(0x2069);
}

QString firstStrongIsolated(const QString &text)
{
    // FIRST STRONG ISOLATE ... POP DIRECTIONAL ISOLATE
    return QChar(0x2068) + text + QChar(0x2069);
}

QString badgeLetter(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = graphemes.toNextBoundary();
    // If the finder reports no boundary (-1), one code unit is taken.
    return trimmed.left(end > 0 ? end : 1);
}

}  // namespace rivanta
