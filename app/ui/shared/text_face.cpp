#include "text_face.h"

#include "common/assets.h"

#include <QRawFont>

#include <bitset>

namespace rivanta {

namespace {

// The Arabic blocks: Arabic, its supplement and extended forms, and the presentation forms.
constexpr char16_t kFirst = 0x0600, kLast = 0xFEFF;

bool isArabicScript(char16_t c)
{
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x0870 && c <= 0x08FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Which Arabic characters the regular Cairo face lacks; its other weights have the same letters.
const std::bitset<kLast - kFirst + 1> &lackedByCairo()
{
    static const auto lacked = [] {
        std::bitset<kLast - kFirst + 1> missing;
        const QRawFont cairo(assetPath(QStringLiteral("fonts/Cairo.ttf")), 16);
        if (!cairo.isValid())
            return missing;  // nothing better to offer
        for (char32_t c = kFirst; c <= kLast; ++c)
            if (isArabicScript(char16_t(c)) && !cairo.supportsCharacter(c))
                missing.set(c - kFirst);
        return missing;
    }();
    return lacked;
}

}  // namespace

QString faceFor(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= kFirst && isArabicScript(u) && lackedByCairo().test(u - kFirst))
            return QStringLiteral("Noto Sans Arabic");
    }
    return QStringLiteral("Cairo");
}

}  // namespace rivanta
