/*
 * Turns JSON values, numbers and names into text ready to show; the functions keep no state, and
 * displayText leans on textOf, which leaves numbers, booleans, arrays and objects to compactJson.
 */
#include "text.h"

#include <QTextBoundaryFinder>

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
    // Reads the string in place, saving the copy textOf would make.
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    return QString::fromStdString(textOf(value));
}

double numberOrZero(const Json &value)
{
    return value.is_number() ? value.get<double>() : 0.0;
}

QString groupedNumber(long long value)
{
    const bool negative = value < 0;
    // Unsigned, so the most negative value has a magnitude too.
    QString digits = QString::number(negative ? 0 - (unsigned long long)value : (unsigned long long)value);
    // Works from the right so earlier insertions don't shift later positions: 1234567 gets commas
    // at 4, then 1. Stopping at 0 keeps 123456 from starting with one.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return negative ? u'-' + digits : digits;
}

QString isolatedLeftToRight(const QString &text)
{
    // LEFT-TO-RIGHT ISOLATE ... POP DIRECTIONAL ISOLATE
    return QChar(0x2066) + text + QChar(0x2069);
}

QString badgeLetter(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = graphemes.toNextBoundary();
    // toNextBoundary gives -1 when it finds no boundary; one code unit is taken then.
    return trimmed.left(end > 0 ? end : 1);
}

}  // namespace rivanta
