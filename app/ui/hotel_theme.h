/*
 * Bundles the colours, sizes and font name of one visual mode into an object that QML binds to.
 * The properties read their members directly and are CONSTANT, so bindings are not told of later
 * changes: switching mode means handing QML the other object, not altering this one. Objects come
 * through the static functions because the constructor is private, and QML may name the type but
 * not create it.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace rivanta {

// One of the two theme descriptions; each is built once, on first use, and shared.
class HotelTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The two themes come from HotelApp")

    Q_PROPERTY(bool dark MEMBER m_dark CONSTANT)
    Q_PROPERTY(QColor accent MEMBER m_accent CONSTANT)
    Q_PROPERTY(QColor accentContainer MEMBER m_accentContainer CONSTANT)
    Q_PROPERTY(QColor onAccent MEMBER m_onAccent CONSTANT)
    Q_PROPERTY(QColor surface MEMBER m_surface CONSTANT)
    Q_PROPERTY(QColor onSurface MEMBER m_onSurface CONSTANT)
    Q_PROPERTY(QColor pageBackground MEMBER m_pageBackground CONSTANT)
    Q_PROPERTY(QColor divider MEMBER m_divider CONSTANT)
    Q_PROPERTY(QColor inputFill MEMBER m_inputFill CONSTANT)
    Q_PROPERTY(QColor inputBorder MEMBER m_inputBorder CONSTANT)
    Q_PROPERTY(QColor inputFocusedBorder MEMBER m_inputFocusedBorder CONSTANT)
    Q_PROPERTY(QColor hint MEMBER m_hint CONSTANT)
    Q_PROPERTY(int bodyLargeSize MEMBER m_bodyLargeSize CONSTANT)
    Q_PROPERTY(int bodyMediumSize MEMBER m_bodyMediumSize CONSTANT)
    Q_PROPERTY(int hintSize MEMBER m_hintSize CONSTANT)
    Q_PROPERTY(qreal lineHeight MEMBER m_lineHeight CONSTANT)
    Q_PROPERTY(int inputRadius MEMBER m_inputRadius CONSTANT)
    Q_PROPERTY(int inputPaddingH MEMBER m_inputPaddingH CONSTANT)
    Q_PROPERTY(int inputPaddingV MEMBER m_inputPaddingV CONSTANT)
    Q_PROPERTY(int inputMinHeight MEMBER m_inputMinHeight CONSTANT)
    Q_PROPERTY(QString fontFamily MEMBER m_fontFamily CONSTANT)

public:
    static HotelTheme *_createTheme(bool dark);
    static HotelTheme *forMode(bool dark);

    bool dark() const { return m_dark; }
    QColor accent() const { return m_accent; }
    QColor surface() const { return m_surface; }
    QColor onSurface() const { return m_onSurface; }
    QColor pageBackground() const { return m_pageBackground; }

private:
    explicit HotelTheme(bool dark);

    // Has no default here, so the constructor must set it before anything reads it.
    bool m_dark;
    // A default QColor is invalid, so a colour the constructor leaves out stays invalid instead of
    // falling back to the other mode's value.
    QColor m_accent, m_accentContainer, m_onAccent;
    QColor m_surface, m_onSurface, m_pageBackground, m_divider;
    QColor m_inputFill, m_inputBorder, m_inputFocusedBorder, m_hint;
    // The sizes, spacing and font below start out the same for both modes.
    int m_bodyLargeSize = 16, m_bodyMediumSize = 12, m_hintSize = 12;
    qreal m_lineHeight = 1.65;
    int m_inputRadius = 12, m_inputPaddingH = 10, m_inputPaddingV = 15, m_inputMinHeight = 52;
    QString m_fontFamily = QStringLiteral("Cairo");
};

}  // namespace rivanta
