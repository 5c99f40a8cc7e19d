/*
 * Turns a window's geometry and state into JSON text and back into a shown window. show() parses
 * the stored text, fits it to the present screens and sizes the window before making it visible.
 * After that each geometry change restarts a short timer, and m_normal is updated only if the
 * window is still in its normal state when the timer fires. placement() joins that geometry with
 * the last state that was not minimised, and closing() tells listeners when to ask for it.
 */
#include "window_state.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <nlohmann/json.hpp>

#include <climits>

namespace rivanta {

namespace {

// The strip along the window's top that must lie on a screen for its position to be kept: enough
// of the title bar to grab and move it back.
constexpr int kGripHeight = 32;
constexpr int kGripWidth = 96;
constexpr int kSettleMs = 250;

std::optional<int> intField(const nlohmann::json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer())
        return std::nullopt;
    const auto value = it->get<long long>();
    // Half the int range keeps QRect's far edge, x + width - 1, within an int.
    if (value < INT_MIN / 2 || value > INT_MAX / 2)
        return std::nullopt;
    return int(value);
}

}  // namespace

std::string WindowPlacement::toText() const
{
    return nlohmann::ordered_json{{"x", normal.x()},
                                  {"y", normal.y()},
                                  {"width", normal.width()},
                                  {"height", normal.height()},
                                  {"maximized", maximized}}
        .dump();
}

std::optional<WindowPlacement> WindowPlacement::fromText(const std::string &text)
{
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object.
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (!object.is_object())
        return std::nullopt;
    const auto x = intField(object, "x"), y = intField(object, "y");
    const auto width = intField(object, "width"), height = intField(object, "height");
    const auto maximized = object.find("maximized");
    if (!x || !y || !width || !height || *width <= 0 || *height <= 0 || maximized == object.end() ||
        !maximized->is_boolean())
        return std::nullopt;
    return WindowPlacement{QRect(*x, *y, *width, *height), maximized->get<bool>()};
}

FittedPlacement fitToScreens(const WindowPlacement &placement, const QList<QRect> &screens)
{
    FittedPlacement fitted{std::nullopt, placement.normal.size(), placement.maximized};
    const QRect grip(placement.normal.topLeft(), QSize(placement.normal.width(), kGripHeight));
    // The first screen limits the size when no screen holds the grip; with no screens the size
    // stays as stored.
    QRect screen = screens.isEmpty() ? QRect() : screens.first();
    for (const QRect &candidate : screens) {
        const QRect shared = grip & candidate;
        // On a screen spanning x 0 to 1919, an 800 wide window at x 1824 shares 96 pixels and
        // keeps its place; at 1850 it shares 70 and loses it. A window narrower than 96 must lie
        // fully within the screen's width.
        if (shared.width() >= qMin(kGripWidth, grip.width()) && shared.height() >= kGripHeight) {
            fitted.position = placement.normal.topLeft();
            screen = candidate;
            break;
        }
    }
    if (!screen.isEmpty())
        fitted.size = fitted.size.boundedTo(screen.size());
    return fitted;
}

WindowKeeper::WindowKeeper(QWindow &window) : m_window(window), m_normal(current())
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        if (normalShown())
            m_normal = current();
    });
    for (auto changed : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(&window, changed, this, &WindowKeeper::follow);
    connect(&window, &QWindow::windowStateChanged, this, &WindowKeeper::stateChanged);
    window.installEventFilter(this);
}

bool WindowKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::Close)
        emit closing();
    return QObject::eventFilter(watched, event);
}

QRect WindowKeeper::current() const
{
    // Frame corner with content size, the same pair that show() hands to setFramePosition() and
    // resize(), so a restored window does not drift by its frame's thickness.
    return QRect(m_window.framePosition(), m_window.size());
}

bool WindowKeeper::normalShown() const
{
    return m_window.isVisible() && m_window.windowStates() == Qt::WindowNoState;
}

void WindowKeeper::follow()
{
    // Starting again resets the 250 ms, so a drag is recorded once, after it rests. Leaving the
    // normal state cancels the wait, and m_normal keeps the geometry from before.
    if (normalShown())
        m_settle.start();
    else
        m_settle.stop();
}

void WindowKeeper::stateChanged()
{
    const Qt::WindowStates states = m_window.windowStates();
    // Minimising is not recorded, which leaves the state to return to.
    if (!(states & Qt::WindowMinimized))
        m_shownStates = states;
    follow();
}

void WindowKeeper::show(const std::optional<std::string> &stored)
{
    const std::optional<WindowPlacement> placement = stored ? WindowPlacement::fromText(*stored) : std::nullopt;
    if (!placement) {
        m_normal = current();
        m_window.showMaximized();
        return;
    }
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    const FittedPlacement fitted = fitToScreens(*placement, screens);
    m_window.resize(fitted.size);
    if (fitted.position)
        m_window.setFramePosition(*fitted.position);
    // Read before the window is shown, while it still has its normal geometry; follow() ignores a
    // hidden window.
    m_normal = current();
    if (fitted.maximized)
        m_window.showMaximized();
    else
        m_window.showNormal();
}

WindowPlacement WindowKeeper::placement() const
{
    const Qt::WindowStates states = m_window.windowStates();
    // A window maximised and then minimised is stored as maximised.
    const Qt::WindowStates shown = states & Qt::WindowMinimized ? m_shownStates : states;
    // A move or resize just before the close has not settled yet, but it is the normal geometry.
    return {m_settle.isActive() && normalShown() ? current() : m_normal, bool(shown & Qt::WindowMaximized)};
}

void WindowKeeper::bringToFront()
{
    if (m_window.windowStates() & Qt::WindowMinimized)
        m_window.setWindowStates(m_shownStates);
    // Shows a hidden window without choosing a state; showNormal() would undo a maximised one.
    m_window.setVisible(true);
    m_window.raise();
    m_window.requestActivate();
}

}  // namespace rivanta
