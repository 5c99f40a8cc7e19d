#include "pdf_file_name.h"

#include <QList>

namespace rivanta {

namespace {

// Well under the 255 bytes that common file systems allow for one name, in UTF-8.
constexpr qsizetype kMaxNameBytes = 160;

bool isReserved(char32_t c)
{
    switch (c) {
    case U'<':
    case U'>':
    case U':':
    case U'"':
    case U'/':
    case U'\\':
    case U'|':
    case U'?':
    case U'*':
        return true;
    default:
        return false;
    }
}

// Controls, and the marks that make a name read in another order than it is stored
// ("cod.pdf" shown as "fdp.doc").
bool isDropped(char32_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0x200e || c == 0x200f || c == 0x061c;
}

qsizetype utf8Length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

}  // namespace

QString plainPdfName(const QString &suggested)
{
    static const QString suffix = QStringLiteral(".pdf");

    QString name;
    for (const char32_t c : suggested.toUcs4()) {
        if (isDropped(c))
            continue;
        // Runs of dots become one, so no ".." is left to climb out of a folder with.
        if (c == U'.' && name.endsWith(u'.'))
            continue;
        if (isReserved(c))
            name += u'_';
        else
            name += QString::fromUcs4(&c, 1);
    }

    // A leading dot hides a file; Windows strips trailing dots and spaces.
    const auto loose = [](QChar c) { return c == u'.' || c.isSpace(); };
    while (!name.isEmpty() && loose(name.back()))
        name.chop(1);
    if (name.endsWith(suffix, Qt::CaseInsensitive))
        name.chop(suffix.size());
    while (!name.isEmpty() && loose(name.front()))
        name.remove(0, 1);

    QString base;
    qsizetype bytes = 0;
    for (const char32_t c : name.toUcs4()) {
        bytes += utf8Length(c);
        if (bytes > kMaxNameBytes - suffix.size())
            break;
        base += QString::fromUcs4(&c, 1);
    }
    while (!base.isEmpty() && loose(base.back()))
        base.chop(1);

    return base.isEmpty() ? QStringLiteral("document.pdf") : base + suffix;
}

}  // namespace rivanta
