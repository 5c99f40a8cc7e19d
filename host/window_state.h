#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <optional>
#include <string>

class QWindow;

namespace rivanta {

// How the window was left: its frame's top-left corner and its content's size when neither
// maximised nor minimised, and whether it was maximised. Kept as a small JSON text.
struct WindowPlacement {
    QRect normal;
    bool maximized = false;

    std::string toText() const;
    // Nothing for a text that is not one of these, or with a size that is not positive.
    static std::optional<WindowPlacement> fromText(const std::string &text);
};

// A placement fitted to the screens there are now (their available areas): the size at most the
// screen's, and no position when the window's top edge, where it is grabbed, would be on none.
struct FittedPlacement {
    std::optional<QPoint> position;
    QSize size;
    bool maximized = false;
};
FittedPlacement fitToScreens(const WindowPlacement &placement, const QList<QRect> &screens);

// Follows a top-level window for what QWindow does not keep: its size and place before it was
// maximised, and its state before it was minimised.
class WindowKeeper : public QObject {
    Q_OBJECT
public:
    explicit WindowKeeper(QWindow &window);

    // Shows the window as `stored` left it (see WindowPlacement), or maximised over the window's
    // own geometry when nothing readable was stored.
    void show(const std::optional<std::string> &stored);
    // What to store at the close.
    WindowPlacement placement() const;
    // A later start asked for the window: back from minimised to the state it had, raised and
    // active; a maximised window stays maximised.
    void bringToFront();

signals:
    // The window is being closed, whichever way (its close button, Ctrl+Q): time to store it.
    void closing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect current() const;
    bool normalShown() const;
    void follow();
    void stateChanged();

    QWindow &m_window;
    QRect m_normal;
    // A window system may move or size the window just before it reports it maximised: a new
    // geometry counts as the normal one only once it has stayed a moment in the normal state.
    QTimer m_settle;
    Qt::WindowStates m_shownStates = Qt::WindowNoState;
};

}  // namespace rivanta
