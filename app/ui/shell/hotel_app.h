#pragma once

#include "ui/pages/about/about_page.h"
#include "ui/pages/calendar/calendar_page.h"
#include "ui/pages/dashboard/dashboard_page.h"
#include "ui/pages/settings/data_files.h"
#include "ui/shared/booking_ahead.h"
#include "ui/shared/confirm_service.h"
#include "ui/shared/delete_menu.h"
#include "ui/pages/settings/settings_page.h"
#include "ui/shared/form_dialog.h"
#include "ui/shared/hotel_home_state.h"
#include "ui/shared/document_preview.h"
#include "ui/pages/reservations/reservations_page.h"
#include "ui/pages/rooms/rooms_page.h"
#include "ui/shared/reservation_dialogs.h"
#include "ui/shared/toast_service.h"
#include "ui/shell/hotel_theme.h"

#include <QAccessible>
#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace rivanta {

class AutoBackup;
class HotelStore;

// The application: builds the home state, the shared services (toast, delete confirmation, form
// dialog, delete menu, document preview, a stay's dialogs) and every page, wires them together
// and hands them to QML; it follows the store's theme.
class HotelApp : public QObject, public QAccessible::ActivationObserver {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool dark READ dark NOTIFY themeChanged)
    Q_PROPERTY(rivanta::HotelTheme *theme READ theme NOTIFY themeChanged)
    Q_PROPERTY(rivanta::HotelHomeState *home READ home CONSTANT)
    Q_PROPERTY(rivanta::ToastService *toast READ toast CONSTANT)
    Q_PROPERTY(rivanta::ConfirmService *confirm READ confirm CONSTANT)
    // A screen reader (or any assistive technology) is listening; work done only for it waits.
    Q_PROPERTY(bool screenReader READ screenReader NOTIFY screenReaderChanged)
    // The reason to give when the application moves the keyboard focus itself: a keyboard reason
    // (so the focus ring shows) after a key was the last input, another one after the mouse.
    Q_PROPERTY(int focusReason READ focusReason NOTIFY focusReasonChanged)
    // The last input was a key, not the mouse: a control draws its focus ring only then, so a
    // focus that came by a click (or went back to an opener after one) shows none.
    Q_PROPERTY(bool byKeyboard READ byKeyboard NOTIFY focusReasonChanged)
    Q_PROPERTY(rivanta::FormDialogState *form READ form CONSTANT)
    Q_PROPERTY(rivanta::DeleteMenuState *deleteMenu READ deleteMenu CONSTANT)
    Q_PROPERTY(rivanta::RoomsPage *rooms READ rooms CONSTANT)
    Q_PROPERTY(rivanta::ReservationsPage *reservations READ reservations CONSTANT)
    Q_PROPERTY(rivanta::DocumentPreview *documents READ documents CONSTANT)
    Q_PROPERTY(rivanta::ReservationDialogs *reservationDialogs READ reservationDialogs CONSTANT)
    Q_PROPERTY(rivanta::BookingAhead *bookingAhead READ bookingAhead CONSTANT)
    Q_PROPERTY(rivanta::DashboardPage *dashboard READ dashboard CONSTANT)
    Q_PROPERTY(rivanta::CalendarPage *calendar READ calendar CONSTANT)
    Q_PROPERTY(rivanta::SettingsPage *settings READ settings CONSTANT)
    Q_PROPERTY(rivanta::AboutPage *about READ about CONSTANT)

public:
    // `backups`, when given, makes the copies before a wipe or restore and fills the settings
    // page's lines on the automatic copies.
    explicit HotelApp(HotelStore &store, AutoBackup *backups = nullptr, QObject *parent = nullptr);
    ~HotelApp() override;

    static QString title();
    bool screenReader() const { return m_screenReader; }
    int focusReason() const { return m_byKeyboard ? Qt::TabFocusReason : Qt::OtherFocusReason; }
    bool byKeyboard() const { return m_byKeyboard; }
    void accessibilityActiveChanged(bool active) override;
    bool dark() const;
    HotelTheme *theme() const;
    HotelStore &store() const { return m_store; }
    HotelHomeState *home() const { return m_home.get(); }
    ToastService *toast() const { return m_toast.get(); }
    ConfirmService *confirm() const { return m_confirm.get(); }
    FormDialogState *form() const { return m_form.get(); }
    DeleteMenuState *deleteMenu() const { return m_deleteMenu.get(); }
    RoomsPage *rooms() const { return m_rooms.get(); }
    ReservationsPage *reservations() const { return m_reservations.get(); }
    DocumentPreview *documents() const { return m_documents.get(); }
    ReservationDialogs *reservationDialogs() const { return m_reservationDialogs.get(); }
    BookingAhead *bookingAhead() const { return m_bookingAhead.get(); }
    DashboardPage *dashboard() const { return m_dashboard.get(); }
    CalendarPage *calendar() const { return m_calendar.get(); }
    SettingsPage *settings() const { return m_settings.get(); }
    AboutPage *about() const { return m_about.get(); }

    // The desktop's keys, bound in HotelHome: Ctrl+F puts the cursor in the shown page's search
    // field (the body back at its top, where the field is) and does nothing on a page without one;
    // F1 opens the about page.
    Q_INVOKABLE void findInPage();
    Q_INVOKABLE void showAbout();

    // The instance QML sees; set by the entry point before the frame is loaded.
    static HotelApp *create(QQmlEngine *, QJSEngine *);

signals:
    void themeChanged();
    void screenReaderChanged();
    void focusReasonChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HotelStore &m_store;
    // Before the home state and the pages, which use them until they are gone.
    std::unique_ptr<ToastService> m_toast;
    std::unique_ptr<ConfirmService> m_confirm;
    std::unique_ptr<HotelHomeState> m_home;
    std::unique_ptr<FormDialogState> m_form;
    std::unique_ptr<DeleteMenuState> m_deleteMenu;
    std::unique_ptr<RoomsPage> m_rooms;
    std::unique_ptr<ReservationsPage> m_reservations;
    std::unique_ptr<DocumentPreview> m_documents;
    std::unique_ptr<ShareFolder> m_shareFolder;
    std::unique_ptr<FileOpener> m_opener;
    std::unique_ptr<ReservationDialogs> m_reservationDialogs;
    std::unique_ptr<BookingAhead> m_bookingAhead;
    std::unique_ptr<DashboardPage> m_dashboard;
    std::unique_ptr<CalendarPage> m_calendar;
    std::unique_ptr<QtDataFileDialogs> m_fileDialogs;
    std::unique_ptr<SettingsPage> m_settings;
    std::unique_ptr<DesktopLinkOpener> m_linkOpener;
    std::unique_ptr<AboutPage> m_about;
    bool m_screenReader = false;
    bool m_byKeyboard = false;
};

}  // namespace rivanta
