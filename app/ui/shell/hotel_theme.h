/*
 * Holds the colours, text sizes and input measures of the light and the dark look and offers them
 * to QML and to C++. The plain values sit in private members that QML reads as constant
 * properties. Having no change signal, they do not make bindings run again, so a switch between
 * light and dark means giving QML the other object. Colours that depend on a page, a room status
 * or a button name come from invokable functions instead.
 */
#pragma once

#include <QColor>
#include <QPalette>
#include <QObject>
#include <QVariantList>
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

    // Colours of the shared controls and builders.
    Q_PROPERTY(QColor text MEMBER m_text CONSTANT)
    Q_PROPERTY(QColor muted MEMBER m_muted CONSTANT)
    Q_PROPERTY(QColor label MEMBER m_label CONSTANT)
    Q_PROPERTY(QColor card MEMBER m_card CONSTANT)
    Q_PROPERTY(QColor cardBorder MEMBER m_cardBorder CONSTANT)
    Q_PROPERTY(QColor secondaryFill MEMBER m_secondaryFill CONSTANT)
    Q_PROPERTY(QColor secondaryText MEMBER m_secondaryText CONSTANT)
    Q_PROPERTY(QColor linkText MEMBER m_linkText CONSTANT)
    // Text that asks for attention (money still owed): amber.
    Q_PROPERTY(QColor warning MEMBER m_warning CONSTANT)
    Q_PROPERTY(QColor selectFill MEMBER m_selectFill CONSTANT)
    Q_PROPERTY(QColor selectBorder MEMBER m_selectBorder CONSTANT)
    Q_PROPERTY(QColor selectBorderOpen MEMBER m_selectBorderOpen CONSTANT)
    Q_PROPERTY(QColor selectText MEMBER m_selectText CONSTANT)
    Q_PROPERTY(QColor selectList MEMBER m_selectList CONSTANT)
    Q_PROPERTY(QColor selectListBorder MEMBER m_selectListBorder CONSTANT)
    Q_PROPERTY(QColor optionSelected MEMBER m_optionSelected CONSTANT)
    Q_PROPERTY(QColor optionSelectedText MEMBER m_optionSelectedText CONSTANT)
    Q_PROPERTY(QColor optionText MEMBER m_optionText CONSTANT)
    Q_PROPERTY(QColor sidebar MEMBER m_sidebar CONSTANT)
    Q_PROPERTY(QColor neutralHover MEMBER m_neutralHover CONSTANT)
    Q_PROPERTY(QColor navIdle MEMBER m_navIdle CONSTANT)
    Q_PROPERTY(QColor backdrop MEMBER m_backdrop CONSTANT)
    Q_PROPERTY(QColor dialogTitle MEMBER m_dialogTitle CONSTANT)
    Q_PROPERTY(QColor toast MEMBER m_toast CONSTANT)

public:
    static HotelTheme *_createTheme(bool dark);

    // Accent palette by page or index (absolute value modulo 5); the dark theme lightens the accent.
    Q_INVOKABLE QColor featureIconColor(int index = 0) const;
    // Unlike its two neighbours it has no default index, so a QML call must pass one.
    Q_INVOKABLE QColor featureIconSurface(int index) const;
    // Under the modulo rule above, 7 and -7 both pick entry 2, and 5 wraps round to entry 0.
    Q_INVOKABLE QVariantList featureIconGradient(int index = 0) const;
    // Selected navigation entry backgrounds, in the page's accent.
    Q_INVOKABLE QColor navSelected(int page) const;
    Q_INVOKABLE QColor navSelectedHover(int page) const;
    Q_INVOKABLE QColor barPill(int page) const;
    // Status pill colours of a room status.
    Q_INVOKABLE QColor badgeFill(const QString &status) const;
    // Fill and text are looked up separately, so pass both the same status string to get a
    // matching pair.
    Q_INVOKABLE QColor badgeText(const QString &status) const;
    // Gradient stops of a primary button: "red", "green" or "indigo".
    Q_INVOKABLE QVariantList actionGradientStops(const QString &name) const;
    // The theme is shared, so callers must not delete the pointer.
    static HotelTheme *forMode(bool dark);
    // The application palette in this theme's colours, so Qt's own dialogs (save, print) follow
    // light and dark.
    QPalette palette() const;

    // A MEMBER property generates no C++ getter. C++ code that needs another of the values by name
    // needs an accessor added here.
    bool dark() const { return m_dark; }
    QColor accent() const { return m_accent; }
    QColor surface() const { return m_surface; }
    QColor onSurface() const { return m_onSurface; }
    QColor pageBackground() const { return m_pageBackground; }

private:
    // Private, so only the class's own static functions can build a theme.
    explicit HotelTheme(bool dark);

    // Has no default, so the constructor must set it: an unset bool holds an indeterminate value.
    bool m_dark;
    // A QColor starts out invalid, so the constructor must give each colour below a value for both
    // modes.
    QColor m_accent, m_accentContainer, m_onAccent;
    QColor m_surface, m_onSurface, m_pageBackground, m_divider;
    QColor m_inputFill, m_inputBorder, m_inputFocusedBorder, m_hint;
    // Defaults given here apply to both modes unless the constructor overrides them.
    int m_bodyLargeSize = 16, m_bodyMediumSize = 12, m_hintSize = 12;
    qreal m_lineHeight = 1.65;
    // With 15 above and 15 below, a field at the minimum height of 52 has 22 left for its text, so
    // change these numbers together.
    int m_inputRadius = 12, m_inputPaddingH = 10, m_inputPaddingV = 15, m_inputMinHeight = 52;
    // Qt matches fonts by family name and silently substitutes another font when this one is
    // neither installed nor registered.
    QString m_fontFamily = QStringLiteral("Cairo");
    // A new colour needs a Q_PROPERTY, a member and a value in the constructor. The MEMBER entries
    // name these fields literally, so a rename must be made in both places.
    QColor m_text, m_muted, m_label, m_card, m_cardBorder, m_secondaryFill, m_secondaryText, m_linkText;
    QColor m_selectFill, m_selectBorder, m_selectBorderOpen, m_selectText, m_selectList, m_selectListBorder;
    QColor m_optionSelected, m_optionSelectedText, m_optionText;
    QColor m_sidebar, m_neutralHover, m_navIdle, m_backdrop, m_dialogTitle, m_toast, m_warning;
};

}  // namespace rivanta
