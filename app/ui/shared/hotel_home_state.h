#pragma once

#include "ui/shared/line_rules.h"
#include "ui/shared/page_table.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace rivanta {

class HotelStore;
class ToastService;

// True only on Android; the desktop target never takes the narrow layout for that reason.
constexpr bool isAndroidPlatform()
{
#ifdef Q_OS_ANDROID
    return true;
#else
    return false;
#endif
}

// The home screen's state: the page shown, the history the back action walks, every page's view
// state and the theme switch. QML shows it; the rules are here.
class HotelHomeState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home screen's state comes from HotelApp.home")

    Q_PROPERTY(int page READ page NOTIFY viewChanged)
    Q_PROPERTY(QList<int> pageHistory READ pageHistory NOTIFY viewChanged)
    Q_PROPERTY(QString title READ title NOTIFY viewChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY viewChanged)
    Q_PROPERTY(QString animationKey READ animationKey NOTIFY viewChanged)
    Q_PROPERTY(QVariant selectedFloorId READ selectedFloorId WRITE setSelectedFloorId NOTIFY viewChanged)
    Q_PROPERTY(QVariant focusedRoomId READ focusedRoomId WRITE setFocusedRoomId NOTIFY viewChanged)
    Q_PROPERTY(QString roomFilter READ roomFilter WRITE setRoomFilter NOTIFY viewChanged)
    Q_PROPERTY(QString bookingQuery READ bookingQuery NOTIFY viewChanged)
    Q_PROPERTY(bool bookingSearched READ bookingSearched NOTIFY viewChanged)
    Q_PROPERTY(bool currentGuestsOnly READ currentGuestsOnly WRITE setCurrentGuestsOnly NOTIFY viewChanged)
    Q_PROPERTY(bool availableRoomsMode READ availableRoomsMode WRITE setAvailableRoomsMode NOTIFY viewChanged)
    Q_PROPERTY(QVariant availableCapacity READ availableCapacity WRITE setAvailableCapacity NOTIFY viewChanged)
    Q_PROPERTY(QString bookingSearchText READ bookingSearchText WRITE setBookingSearchText NOTIFY viewChanged)
    Q_PROPERTY(QString roomSearchText READ roomSearchText WRITE setRoomSearchText NOTIFY viewChanged)
    Q_PROPERTY(bool bookingSearchFocused MEMBER m_bookingSearchFocused NOTIFY focusChanged)
    Q_PROPERTY(bool roomSearchFocused MEMBER m_roomSearchFocused NOTIFY focusChanged)
    Q_PROPERTY(QString hotelName MEMBER m_hotelName NOTIFY settingsChanged)
    Q_PROPERTY(QString hotelPhone MEMBER m_hotelPhone NOTIFY settingsChanged)
    Q_PROPERTY(QString hotelAddress MEMBER m_hotelAddress NOTIFY settingsChanged)
    Q_PROPERTY(QString hotelEmail MEMBER m_hotelEmail NOTIFY settingsChanged)
    Q_PROPERTY(QString hotelNote MEMBER m_hotelNote NOTIFY settingsChanged)
    Q_PROPERTY(bool keyboardVisible READ keyboardVisible NOTIFY keyboardVisibleChanged)
    Q_PROPERTY(qreal pageScroll READ pageScroll WRITE setPageScroll NOTIFY pageScrollChanged)
    Q_PROPERTY(bool drawerOpen READ drawerOpen WRITE setDrawerOpen NOTIFY drawerOpenChanged)
    Q_PROPERTY(qreal viewport READ viewport WRITE setViewport NOTIFY viewportChanged)
    Q_PROPERTY(bool wide READ wide NOTIFY viewportChanged)
    Q_PROPERTY(bool compactWidth READ compactWidth NOTIFY viewportChanged)
    Q_PROPERTY(int clockTick READ clockTick NOTIFY clockTickChanged)

public:
    static constexpr int kRefreshMs = 60000;

    // The theme switch tells its outcome through `toast`.
    HotelHomeState(HotelStore &store, ToastService &toast, QObject *parent = nullptr);
    ~HotelHomeState() override;

    HotelStore &store() const { return m_store; }

    Q_INVOKABLE void navigate(int index);
    void navigate(Page page) { navigate(pageNumber(page)); }
    Q_INVOKABLE void handleBack();
    // The desktop's back action (Escape, Alt+Left, the mouse's back button): the topmost dialog or
    // pop-up closes first; otherwise the home screen goes back.
    Q_INVOKABLE void back();
    Q_INVOKABLE void changeTheme();
    Q_INVOKABLE static QString pageTitle(int page);
    Q_INVOKABLE static QString pageSubtitle(int page);
    Q_INVOKABLE static QString pageIcon(int page);
    Q_INVOKABLE static QString pageKey(int page);
    Q_INVOKABLE static int pageAccent(int page);
    // Page numbers for a Repeater, which takes a list of variants and not a QList<int>.
    Q_INVOKABLE static QVariantList sidebarPages(bool compactMenu);
    Q_INVOKABLE static QVariantList bottomBarPages();
    // After the database was reset: the first page, and every view state as at start.
    Q_INVOKABLE void resetAfterDatabaseReset();
    // The settings form's texts again from the store's hotel details.
    void refillHotelForm();
    // The settings form's five texts as typed: name, phone, address, e-mail, note.
    QStringList hotelForm() const { return {m_hotelName, m_hotelPhone, m_hotelAddress, m_hotelEmail, m_hotelNote}; }

    // Open dialogs and pop-ups, so the back action can close the topmost one.
    Q_INVOKABLE void registerPopup(QObject *popup);
    Q_INVOKABLE void unregisterPopup(QObject *popup);
    // The shown view's heading takes the focus (see pageFocusRequested).
    Q_INVOKABLE void requestPageFocus() { emit pageFocusRequested(); }
    // The pop-up opened last that is still open, if any.
    Q_INVOKABLE QObject *topPopup() const;

    // The rooms page's view in one update: floor shown, room found, filter, overview and its
    // capacity (invalid variants for none).
    void showRooms(const QVariant &floorId, const QVariant &focusedRoomId, const QString &filter,
                   bool availableMode, const QVariant &availableCapacity);
    // Jumps the page body to its top.
    void scrollToTop();
    // The shown page's search field takes the keyboard focus, scrolled into view at the top.
    void requestSearchFocus();
    // A click outside the search fields takes the keyboard focus from them.
    Q_INVOKABLE void releaseFieldFocus() { clearFocus(); }

    // The home screen stops being shown: the clock stops and late completions stay silent.
    void end();
    bool shown() const { return m_shown; }

    int page() const { return m_page; }
    QList<int> pageHistory() const { return m_pageHistory; }
    QString title() const { return pageTitle(m_page); }
    QString subtitle() const { return pageSubtitle(m_page); }
    QString animationKey() const;
    QVariant selectedFloorId() const { return m_selectedFloorId; }
    void setSelectedFloorId(const QVariant &id);
    QVariant focusedRoomId() const { return m_focusedRoomId; }
    void setFocusedRoomId(const QVariant &id);
    QString roomFilter() const { return m_roomFilter; }
    void setRoomFilter(const QString &filter);
    QString bookingQuery() const { return m_bookingQuery; }
    bool bookingSearched() const { return m_bookingSearched; }
    bool currentGuestsOnly() const { return m_currentGuestsOnly; }
    void setCurrentGuestsOnly(bool on);
    bool availableRoomsMode() const { return m_availableRoomsMode; }
    void setAvailableRoomsMode(bool on);
    QVariant availableCapacity() const { return m_availableCapacity; }
    void setAvailableCapacity(const QVariant &capacity);
    QString bookingSearchText() const { return m_bookingSearchText; }
    void setBookingSearchText(const QString &text);
    QString roomSearchText() const { return m_roomSearchText; }
    void setRoomSearchText(const QString &text);
    bool keyboardVisible() const { return m_keyboardVisible; }
    void setKeyboardVisible(bool visible);
    qreal pageScroll() const { return m_pageScroll; }
    void setPageScroll(qreal y);
    bool drawerOpen() const { return m_drawerOpen; }
    void setDrawerOpen(bool open);
    qreal viewport() const { return m_viewport; }
    void setViewport(qreal width);
    bool wide() const { return isWide(m_viewport); }
    bool compactWidth() const { return rivanta::compactWidth(m_viewport); }
    Q_INVOKABLE static bool isCompact(qreal width) { return rivanta::compactWidth(width); }
    static bool isWide(qreal width) { return width > 800 && !isAndroidPlatform(); }
    int clockTick() const { return m_clockTick; }

signals:
    void viewChanged();
    void focusChanged();
    void settingsChanged();
    void keyboardVisibleChanged();
    void pageScrollChanged();
    void drawerOpenChanged();
    void viewportChanged();
    void clockTickChanged();
    // QML moves the keyboard focus off the search fields.
    void focusClearRequested();
    // The search field on screen takes the keyboard focus.
    void searchFocusRequested();
    // QML jumps the page body to its top.
    void scrollToTopRequested();
    // The database was reset; sent before the view changes to the first page.
    void databaseReset();
    // A page was chosen (or chosen again): the keyboard focus goes to its heading, which a screen
    // reader then reads, instead of staying on the entry or falling back to the window.
    void pageFocusRequested();

private:
    // Sets one view-state field and notifies when it changed.
    template <typename T>
    void setView(T &field, const T &value);
    void clearFocus();
    // Puts view fields back as at start: those of a page's searches and list modes when a page
    // is left, or every one. Callers notify.
    enum class Reset { Searches, Everything };
    void resetViewState(Reset what);
    void updateKeyboardVisible();

    HotelStore &m_store;
    ToastService &m_toast;
    bool m_shown = true;

    int m_page = pageNumber(Page::Dashboard);
    QList<int> m_pageHistory{m_page};
    QVariant m_selectedFloorId, m_focusedRoomId, m_availableCapacity;
    QString m_roomFilter = QStringLiteral("all");
    QString m_bookingQuery;
    bool m_bookingSearched = false, m_currentGuestsOnly = false, m_availableRoomsMode = false;
    QString m_bookingSearchText, m_roomSearchText;
    bool m_bookingSearchFocused = false, m_roomSearchFocused = false;
    QString m_hotelName, m_hotelPhone, m_hotelAddress, m_hotelEmail, m_hotelNote;
    bool m_keyboardVisible = false;
    qreal m_pageScroll = 0;
    bool m_drawerOpen = false;
    qreal m_viewport = 1280;
    int m_clockTick = 0;
    QTimer m_timer;

    QList<QPointer<QObject>> m_popups;
};

}  // namespace rivanta
