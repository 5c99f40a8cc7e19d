#include "hotel_home_state.h"

#include "store/hotel_store.h"
#include "store/numbers.h"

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

QString infoText(const HotelStore &store, const char *key)
{
    return displayText(store.hotelInfo()[key]);
}

}  // namespace

QFuture<void> startOperation(const std::function<QFuture<void>()> &operation)
{
    try {
        return operation();
    } catch (...) {
        QPromise<void> failed;
        failed.start();
        failed.setException(std::current_exception());
        failed.finish();
        return failed.future();
    }
}

QFuture<void> readyFuture()
{
    QPromise<void> done;
    done.start();
    done.finish();
    return done.future();
}

HotelHomeState::HotelHomeState(HotelStore &store, QObject *parent) : QObject(parent), m_store(store)
{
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
        ++m_clockTick;
        emit clockTickChanged();
    });
    m_timer.start();

    m_toastTimer.setSingleShot(true);
    m_toastTimer.setInterval(kToastMs);
    connect(&m_toastTimer, &QTimer::timeout, this, [this] {
        m_toastVisible = false;
        emit toastChanged();
    });

    if (QInputMethod *input = QGuiApplication::inputMethod()) {
        connect(input, &QInputMethod::visibleChanged, this, &HotelHomeState::updateKeyboardVisible);
        connect(input, &QInputMethod::keyboardRectangleChanged, this, &HotelHomeState::updateKeyboardVisible);
    }
    updateKeyboardVisible();
}

HotelHomeState::~HotelHomeState() { end(); }

void HotelHomeState::end()
{
    if (!m_shown)
        return;
    m_shown = false;
    m_timer.stop();
    m_toastTimer.stop();
    m_toastVisible = false;
    if (QInputMethod *input = QGuiApplication::inputMethod())
        disconnect(input, nullptr, this, nullptr);
    if (m_confirm && m_confirm->closed) {
        m_confirm->closed->finish();
        m_confirm.reset();
    }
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
    return QStringLiteral("page-%1-%2").arg(m_page).arg(m_selectedFloorId.isValid() ? m_selectedFloorId.toString()
                                                                                      : QStringLiteral("0"));
}

void HotelHomeState::clearFocus()
{
    emit focusClearRequested();
    if (m_bookingSearchFocused || m_roomSearchFocused) {
        m_bookingSearchFocused = m_roomSearchFocused = false;
        emit focusChanged();
    }
}

void HotelHomeState::scrollToTop()
{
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
    if (!isPage(index))
        return;
    clearFocus();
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
        return;
    }
    m_pageHistory.append(index);
    m_page = index;
    if (index == pageNumber(Page::Rooms))
        m_selectedFloorId = m_focusedRoomId = QVariant();
    m_currentGuestsOnly = m_availableRoomsMode = false;
    m_availableCapacity = QVariant();
    m_bookingQuery.clear();
    m_bookingSearched = false;
    m_bookingSearchText.clear();
    emit viewChanged();
    setDrawerOpen(false);
    scrollToTop();
}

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
    if (m_pageHistory.size() < 2)
        return;
    m_pageHistory.removeLast();
    m_page = m_pageHistory.last();
    m_bookingQuery.clear();
    m_bookingSearched = m_currentGuestsOnly = m_availableRoomsMode = false;
    m_availableCapacity = QVariant();
    m_bookingSearchText.clear();
    emit viewChanged();
    scrollToTop();
}

void HotelHomeState::back()
{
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
    if (popup && !m_popups.contains(popup))
        m_popups.append(popup);
}

void HotelHomeState::unregisterPopup(QObject *popup) { m_popups.removeAll(popup); }

void HotelHomeState::changeTheme() { action(m_store.toggleTheme(), QStringLiteral("تم تغيير المظهر")); }

void HotelHomeState::toast(const QString &message)
{
    if (!m_shown)
        return;
    // One toast at a time: a new one replaces the shown one at once and gets its full time.
    m_toastTimer.stop();
    m_toastMessage = message;
    m_toastVisible = true;
    ++m_toastSerial;
    emit toastChanged();
    m_toastTimer.start();
}

QFuture<void> HotelHomeState::action(QFuture<void> change, const QString &success)
{
    QPointer<HotelHomeState> self(this);
    return change
        .then([self, success] {
            if (self && self->m_shown)
                self->toast(success);
        })
        .onFailed([self](const StoreError &error) {
            if (self && self->m_shown)
                self->toast(error.message());
        })
        .onFailed([self] {
            if (self && self->m_shown)
                self->toast(QStringLiteral("تعذر حفظ التغييرات"));
        });
}

QFuture<void> HotelHomeState::confirmDelete(const QString &message, const QString &success, const QString &title,
                                            std::function<QFuture<void>()> run, const QString &actionLabel,
                                            const QString &icon)
{
    if (m_confirm)
        closeConfirm();
    m_confirm = std::make_unique<Confirm>();
    m_confirm->message = message;
    m_confirm->success = success;
    m_confirm->title = title;
    m_confirm->actionLabel = actionLabel;
    m_confirm->icon = icon;
    m_confirm->run = std::move(run);
    m_confirm->closed = std::make_shared<QPromise<void>>();
    m_confirm->closed->start();
    QFuture<void> closed = m_confirm->closed->future();
    emit confirmChanged();
    return closed;
}

void HotelHomeState::closeConfirm()
{
    if (!m_confirm)
        return;
    std::unique_ptr<Confirm> confirm = std::move(m_confirm);
    emit confirmChanged();
    confirm->closed->finish();
}

void HotelHomeState::confirmCancelled() { closeConfirm(); }

void HotelHomeState::confirmAccepted()
{
    if (!m_confirm || m_confirm->busy)
        return;
    m_confirm->busy = true;
    emit confirmChanged();
    Confirm *asked = m_confirm.get();
    QPointer<HotelHomeState> self(this);
    QFuture<void> change = startOperation(m_confirm->run);
    // The dialog may have been closed (or replaced) while the action ran.
    auto stillAsked = [self, asked] { return self && self->m_shown && self->m_confirm.get() == asked; };
    auto failedWith = [self, stillAsked](const QString &message) {
        if (!self || !self->m_shown)
            return;
        self->toast(message);
        if (stillAsked()) {
            self->m_confirm->busy = false;
            emit self->confirmChanged();
        }
    };
    change
        .then([self, stillAsked, success = asked->success] {
            if (!self || !self->m_shown)
                return;
            if (stillAsked())
                self->closeConfirm();
            self->toast(success);
        })
        // Deleted in memory, only not stored: the row is gone, so the question is over.
        .onFailed([self, stillAsked](const WriteError &error) {
            if (!self || !self->m_shown)
                return;
            if (stillAsked())
                self->closeConfirm();
            self->toast(error.message());
        })
        .onFailed([failedWith](const StoreError &error) { failedWith(error.message()); })
        .onFailed([failedWith] { failedWith(QStringLiteral("تعذر تنفيذ الحذف")); });
}

void HotelHomeState::showRooms(const QVariant &floorId, const QVariant &focusedRoomId, const QString &filter,
                               bool availableMode, const QVariant &availableCapacity)
{
    bool changed = assign(m_selectedFloorId, floorId);
    changed |= assign(m_focusedRoomId, focusedRoomId);
    changed |= assign(m_roomFilter, filter);
    changed |= assign(m_availableRoomsMode, availableMode);
    changed |= assign(m_availableCapacity, availableCapacity);
    if (changed)
        emit viewChanged();
}

void HotelHomeState::refillHotelForm()
{
    m_hotelName = infoText(m_store, "name");
    m_hotelPhone = infoText(m_store, "phone");
    m_hotelAddress = infoText(m_store, "address");
    m_hotelEmail = infoText(m_store, "email");
    m_hotelNote = infoText(m_store, "receiptNote");
    emit settingsChanged();
}

void HotelHomeState::resetAfterDatabaseReset()
{
    m_page = pageNumber(Page::Dashboard);
    m_pageHistory = {m_page};
    m_selectedFloorId = m_focusedRoomId = m_availableCapacity = QVariant();
    m_roomFilter = QStringLiteral("all");
    m_bookingQuery.clear();
    m_bookingSearched = m_currentGuestsOnly = m_availableRoomsMode = false;
    m_bookingSearchText.clear();
    m_roomSearchText.clear();
    emit viewChanged();
    scrollToTop();
}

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
    m_bookingQuery = text.trimmed().toLower();
    m_bookingSearched = true;
    emit viewChanged();
}

void HotelHomeState::setRoomSearchText(const QString &text) { setView(m_roomSearchText, text); }

void HotelHomeState::setKeyboardVisible(bool visible)
{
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
    setKeyboardVisible(input && input->isVisible() && input->keyboardRectangle().height() > 0);
}

void HotelHomeState::setPageScroll(qreal y)
{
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
    if (qFuzzyCompare(m_viewport, width))
        return;
    m_viewport = width;
    emit viewportChanged();
}

}  // namespace rivanta
