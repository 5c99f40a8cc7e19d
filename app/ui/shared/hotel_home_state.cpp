/*
 * Holds what the home screen shows and decides how navigation changes it. navigate(), handleBack()
 * and resetAfterDatabaseReset() update the page, its history and the view fields together and only
 * then emit viewChanged, so listeners read a finished state. The last entry of m_pageHistory is
 * always the page shown. Single-field setters notify only on a real change. Besides user actions,
 * a timer drives the clock tick and the platform's input method drives the keyboard flag, until
 * end() stops both.
 */
#include "hotel_home_state.h"

#include "store/hotel_store.h"
#include "store/numbers.h"
#include "ui/shared/toast_service.h"

#include <QGuiApplication>
#include <QInputMethod>

namespace rivanta {

namespace {

// Sets a field; true when it changed, so the caller notifies only then.
template <typename T>
bool assign(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

QVariantList variants(const QList<int> &pages)
{
    QVariantList out;
    for (int page : pages)
        out.append(page);
    return out;
}

}  // namespace

HotelHomeState::HotelHomeState(HotelStore &store, ToastService &toast, QObject *parent)
    : QObject(parent), m_store(store), m_toast(toast)
{
    // The form's texts are filled before any outside listener can be connected, so the first
    // bindings already read the store's values.
    refillHotelForm();
    m_store.followSystemTimeZone();  // remembers the zone the data was read in

    // Clock-dependent figures (days of stay, today's revenue, this week) move on by themselves.
    m_timer.setInterval(kRefreshMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!m_shown)
            return;
        // The machine's zone may have changed since the last tick: local days are read anew
        // before the tick has anything counted again.
        m_store.followSystemTimeZone();
        // The count itself has no meaning; a changed value is what makes bindings on it evaluate
        // again.
        ++m_clockTick;
        emit clockTickChanged();
    });
    m_timer.start();

    if (QInputMethod *input = QGuiApplication::inputMethod()) {
        connect(input, &QInputMethod::visibleChanged, this, &HotelHomeState::updateKeyboardVisible);
        connect(input, &QInputMethod::keyboardRectangleChanged, this, &HotelHomeState::updateKeyboardVisible);
    }
    // The signals report only later changes, so the present state is read once here.
    updateKeyboardVisible();
}

// Calling end() earlier is fine: m_shown makes the second call return at once.
HotelHomeState::~HotelHomeState() { end(); }

void HotelHomeState::end()
{
    if (!m_shown)
        return;
    m_shown = false;
    m_timer.stop();
    // Drops both connections made in the constructor, so keyboard changes no longer reach this
    // object.
    if (QInputMethod *input = QGuiApplication::inputMethod())
        disconnect(input, nullptr, this, nullptr);
}

QString HotelHomeState::pageTitle(int page) { return QString::fromUtf8(pageEntry(page).title); }
QString HotelHomeState::pageSubtitle(int page) { return QString::fromUtf8(pageEntry(page).subtitle); }
QString HotelHomeState::pageIcon(int page) { return QString::fromUtf8(pageEntry(page).icon); }
QString HotelHomeState::pageKey(int page) { return QString::fromUtf8(pageEntry(page).key); }
int HotelHomeState::pageAccent(int page) { return pageEntry(page).accent; }

QVariantList HotelHomeState::sidebarPages(bool compactMenu) { return variants(rivanta::sidebarPages(compactMenu)); }
QVariantList HotelHomeState::bottomBarPages() { return variants(rivanta::bottomBarPages()); }

QString HotelHomeState::animationKey() const
{
    // The key differs whenever the page or the floor does: page 2 with floor 7 gives "page-2-7",
    // and with no floor "page-2-0".
    return QStringLiteral("page-%1-%2").arg(m_page).arg(m_selectedFloorId.isValid() ? m_selectedFloorId.toString()
                                                                                      : QStringLiteral("0"));
}

void HotelHomeState::clearFocus()
{
    // The request goes out even when neither search flag is set; focusChanged is sent only if one
    // was.
    emit focusClearRequested();
    if (m_bookingSearchFocused || m_roomSearchFocused) {
        m_bookingSearchFocused = m_roomSearchFocused = false;
        emit focusChanged();
    }
}

void HotelHomeState::scrollToTop()
{
    // setPageScroll() stays silent when the stored position is already 0, so the jump has its own
    // signal, which is sent every time.
    setPageScroll(0);
    emit scrollToTopRequested();
}

void HotelHomeState::requestSearchFocus()
{
    scrollToTop();
    emit searchFocusRequested();
}

void HotelHomeState::navigate(int index)
{
    // Numbers that are not pages are dropped here, before they can enter the history.
    if (!isPage(index))
        return;
    clearFocus();
    // Choosing the shown page again adds no history entry, so the back action never steps to the
    // same page because of it.
    if (index == m_page) {
        // The shown page's entry again: back to that page's first view.
        if (index == pageNumber(Page::Reservations) && m_currentGuestsOnly) {
            m_currentGuestsOnly = false;
            emit viewChanged();
        } else if (index == pageNumber(Page::Rooms) && (m_selectedFloorId.isValid() || m_availableRoomsMode)) {
            m_selectedFloorId = m_focusedRoomId = m_availableCapacity = QVariant();
            m_roomFilter = QStringLiteral("all");
            m_availableRoomsMode = false;
            emit viewChanged();
            scrollToTop();
        }
        setDrawerOpen(false);
        emit pageFocusRequested();
        return;
    }
    // Each visit is appended, repeats included: going from page 0 to 2 and back to 0 through the
    // menu leaves 0, 2, 0.
    m_pageHistory.append(index);
    m_page = index;
    // Entering the rooms page through navigation drops the floor and the focused room, which
    // resetViewState(Reset::Searches) leaves alone; the room filter and search text are kept.
    if (index == pageNumber(Page::Rooms))
        m_selectedFloorId = m_focusedRoomId = QVariant();
    resetViewState(Reset::Searches);
    emit viewChanged();
    setDrawerOpen(false);
    scrollToTop();
    // Sent after viewChanged, so directly connected listeners have heard of the new page before
    // its heading is asked to take the focus.
    emit pageFocusRequested();
}

// Each call undoes one thing and returns. The order is search focus, drawer, selected floor,
// available-rooms mode, and last the page history.
void HotelHomeState::handleBack()
{
    if (m_bookingSearchFocused || m_roomSearchFocused) {
        clearFocus();
        return;
    }
    if (m_drawerOpen) {
        setDrawerOpen(false);
        return;
    }
    if (m_selectedFloorId.isValid()) {
        m_selectedFloorId = m_focusedRoomId = QVariant();
        m_roomFilter = QStringLiteral("all");
        m_roomSearchText.clear();
        emit viewChanged();
        scrollToTop();
        return;
    }
    if (m_availableRoomsMode) {
        m_availableRoomsMode = false;
        m_availableCapacity = QVariant();
        m_roomFilter = QStringLiteral("all");
        emit viewChanged();
        scrollToTop();
        return;
    }
    // The first entry is never removed: with one page left there is nothing to go back to, and
    // last() below needs a non-empty list.
    if (m_pageHistory.size() < 2)
        return;
    m_pageHistory.removeLast();
    m_page = m_pageHistory.last();
    resetViewState(Reset::Searches);
    emit viewChanged();
    scrollToTop();
    emit pageFocusRequested();
}

void HotelHomeState::back()
{
    // The list holds guarded pointers, so a pop-up destroyed without unregistering reads as null
    // and is skipped. The entry is taken off before close is invoked, so the next back action goes
    // on to the one beneath it.
    while (!m_popups.isEmpty()) {
        QPointer<QObject> top = m_popups.takeLast();
        if (top) {
            QMetaObject::invokeMethod(top, "close");
            return;
        }
    }
    handleBack();
}

void HotelHomeState::registerPopup(QObject *popup)
{
    // A pop-up already listed keeps its place; registering it again does not move it to the top.
    if (popup && !m_popups.contains(popup))
        m_popups.append(popup);
}

void HotelHomeState::unregisterPopup(QObject *popup) { m_popups.removeAll(popup); }

QObject *HotelHomeState::topPopup() const
{
    // Destroyed entries are passed over but stay in the list, since this method is const; back()
    // removes them.
    for (auto it = m_popups.crbegin(); it != m_popups.crend(); ++it)
        if (*it)
            return *it;
    return nullptr;
}

void HotelHomeState::changeTheme() { m_toast.report(m_store.toggleTheme(), QStringLiteral("تم تغيير المظهر")); }

// Call this after navigate(), not before: a page change clears the available-rooms mode and its
// capacity, and entering the rooms page clears the floor and focused room as well.
void HotelHomeState::showRooms(const QVariant &floorId, const QVariant &focusedRoomId, const QString &filter,
                               bool availableMode, const QVariant &availableCapacity)
{
    bool changed = assign(m_selectedFloorId, floorId);
    // The operator |= evaluates its right side every time. With || the first changed field would
    // keep the later ones from being assigned.
    changed |= assign(m_focusedRoomId, focusedRoomId);
    changed |= assign(m_roomFilter, filter);
    changed |= assign(m_availableRoomsMode, availableMode);
    changed |= assign(m_availableCapacity, availableCapacity);
    if (changed)
        emit viewChanged();
}

void HotelHomeState::refillHotelForm()
{
    // Replaces all five texts, including edits typed into the form but not yet saved.
    const HotelInfoView info(m_store.hotelInfo());
    m_hotelName = displayText(info.name());
    m_hotelPhone = displayText(info.phone());
    m_hotelAddress = displayText(info.address());
    m_hotelEmail = displayText(info.email());
    m_hotelNote = displayText(info.receiptNote());
    emit settingsChanged();
}

void HotelHomeState::resetViewState(Reset what)
{
    // The query is derived from the search text, so the two are cleared together; this is also the
    // only place that sets m_bookingSearched back to false.
    m_bookingQuery.clear();
    m_bookingSearched = false;
    m_bookingSearchText.clear();
    m_currentGuestsOnly = m_availableRoomsMode = false;
    m_availableCapacity = QVariant();
    // The rooms page's floor, filter and search stay while other pages are visited.
    if (what == Reset::Searches)
        return;
    m_selectedFloorId = m_focusedRoomId = QVariant();
    m_roomFilter = QStringLiteral("all");
    m_roomSearchText.clear();
}

void HotelHomeState::resetAfterDatabaseReset()
{
    m_page = pageNumber(Page::Dashboard);
    // The history is cut to the first page, so the back action cannot return to a page visited
    // before the reset.
    m_pageHistory = {m_page};
    resetViewState(Reset::Everything);
    emit databaseReset();
    emit viewChanged();
    scrollToTop();
}

// The template is defined here because its callers are the setters below; private access keeps it
// from outside callers.
template <typename T>
void HotelHomeState::setView(T &field, const T &value)
{
    if (assign(field, value))
        emit viewChanged();
}

void HotelHomeState::setSelectedFloorId(const QVariant &id) { setView(m_selectedFloorId, id); }

void HotelHomeState::setFocusedRoomId(const QVariant &id) { setView(m_focusedRoomId, id); }

void HotelHomeState::setRoomFilter(const QString &filter) { setView(m_roomFilter, filter); }

void HotelHomeState::setCurrentGuestsOnly(bool on) { setView(m_currentGuestsOnly, on); }

void HotelHomeState::setAvailableRoomsMode(bool on) { setView(m_availableRoomsMode, on); }

void HotelHomeState::setAvailableCapacity(const QVariant &capacity) { setView(m_availableCapacity, capacity); }

void HotelHomeState::setBookingSearchText(const QString &text)
{
    if (m_bookingSearchText == text)
        return;
    m_bookingSearchText = text;
    // The typed text is kept as it is for the field, while the query is normalised: "  Sara "
    // becomes "sara". Emptying the field still counts as searched, with an empty query.
    m_bookingQuery = text.trimmed().toLower();
    m_bookingSearched = true;
    emit viewChanged();
}

void HotelHomeState::setRoomSearchText(const QString &text) { setView(m_roomSearchText, text); }

void HotelHomeState::setKeyboardVisible(bool visible)
{
    // Hiding the keyboard takes the focus off the search fields too. This runs while the old flag
    // still stands, so it happens once per hide and before keyboardVisibleChanged.
    if (m_keyboardVisible && !visible)
        clearFocus();
    if (m_keyboardVisible == visible)
        return;
    m_keyboardVisible = visible;
    emit keyboardVisibleChanged();
}

void HotelHomeState::updateKeyboardVisible()
{
    const QInputMethod *input = QGuiApplication::inputMethod();
    // An input method that reports itself visible with a rectangle of no height counts as hidden.
    setKeyboardVisible(input && input->isVisible() && input->keyboardRectangle().height() > 0);
}

void HotelHomeState::setPageScroll(qreal y)
{
    // qFuzzyCompare works relative to the size of its arguments and is of no use when one of them
    // is 0, the usual position here. Adding 1 to both avoids that: 0 against 0.5 becomes 1 against
    // 1.5.
    if (qFuzzyCompare(m_pageScroll + 1, y + 1))
        return;
    m_pageScroll = y;
    emit pageScrollChanged();
}

void HotelHomeState::setDrawerOpen(bool open)
{
    if (assign(m_drawerOpen, open))
        emit drawerOpenChanged();
}

void HotelHomeState::setViewport(qreal width)
{
    // The width starts at 1280, so no offset is added here. One signal also covers wide and
    // compactWidth, which are computed from the width on each read; on the desktop 801 is wide and
    // 800 is not.
    if (qFuzzyCompare(m_viewport, width))
        return;
    m_viewport = width;
    emit viewportChanged();
}

}  // namespace rivanta
