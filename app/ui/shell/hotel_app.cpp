/*
 * Builds the application's services and pages over one store, connects them, and hands the whole
 * set to QML as a singleton. Control enters three ways: QML reaches the object through create(),
 * the store's dark-mode signal becomes themeChanged and a new application palette, and an
 * application-wide event filter watches input and focus. The constructor publishes the instance in
 * s_instance, so a HotelApp has to exist before QML first asks for the singleton. The filter keeps
 * one flag, whether a key was the last input, from which the focus reason follows.
 */
#include "hotel_app.h"

#include "store/hotel_store.h"
#include "ui/shared/document_output.h"
#include "ui/shared/focus_scroll.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QMouseEvent>

namespace rivanta {

namespace {
HotelApp *s_instance = nullptr;

// A button acts on the primary button only. Qt Quick's buttons also take other buttons' presses
// once they carry a pointer handler (the hand cursor's), so a secondary click would press them.
bool ignoresButton(const QObject *target, const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // button() is the button that caused this event, not the ones held down. The class is
        // matched by name, subclasses included, because QQuickAbstractButton is declared only in
        // Qt's private headers.
        return static_cast<const QMouseEvent *>(event)->button() != Qt::LeftButton &&
               target->inherits("QQuickAbstractButton");
    default:
        return false;
    }
}
}  // namespace

// The order of construction follows the references passed along: the toast comes before the
// services that report through it, and the home state before the pages.
HotelApp::HotelApp(HotelStore &store, AutoBackup *backups, QObject *parent)
    : QObject(parent), m_store(store), m_toast(std::make_unique<ToastService>()),
      m_confirm(std::make_unique<ConfirmService>(*m_toast)), m_home(std::make_unique<HotelHomeState>(store, *m_toast))
{
    m_form = std::make_unique<FormDialogState>(*m_toast);
    m_deleteMenu = std::make_unique<DeleteMenuState>(*m_confirm);
    m_rooms = std::make_unique<RoomsPage>(store, *m_home, *m_toast, *m_form, *m_deleteMenu);
    m_documents = std::make_unique<DocumentPreview>(store, *m_home, *m_toast);
    m_shareFolder = std::make_unique<ShareFolder>(ShareFolder::defaultDir());
    m_opener = std::make_unique<DesktopFileOpener>();
    m_documents->setSharing(m_shareFolder.get(), m_opener.get());
    m_reservationDialogs = std::make_unique<ReservationDialogs>(store, *m_home, *m_toast, *m_deleteMenu);
    // The dialogs get a callback instead of the preview itself; it looks m_documents up when it
    // runs.
    m_reservationDialogs->setOpenDocument([this](const RecordPtr &reservation, const QString &type) {
        return m_documents->openHotelDocument(reservation, type);
    });
    m_bookingAhead = std::make_unique<BookingAhead>(store, *m_home, *m_toast, *m_confirm, *m_form);
    // m_bookingAhead is built after the dialogs, so its actions reach them as callbacks. The
    // calendar below takes both objects and therefore comes later still.
    m_reservationDialogs->setBookingActions(
        [this](const RecordPtr &reservation) { m_bookingAhead->checkIn(reservation); },
        [this](const RecordPtr &reservation) { m_bookingAhead->cancel(reservation); },
        [this](const RecordPtr &reservation) { m_bookingAhead->expectedDepartureDialog(reservation); });
    m_reservations = std::make_unique<ReservationsPage>(store, *m_home, *m_toast, *m_form, *m_reservationDialogs);
    m_dashboard = std::make_unique<DashboardPage>(store, *m_home);
    m_calendar = std::make_unique<CalendarPage>(store, *m_home, *m_toast, *m_bookingAhead, *m_reservationDialogs);
    m_fileDialogs = std::make_unique<QtDataFileDialogs>();
    m_settings = std::make_unique<SettingsPage>(store, *m_home, *m_toast, *m_confirm);
    m_settings->setFileDialogs(m_fileDialogs.get());
    m_settings->setAutoBackup(backups);
    m_linkOpener = std::make_unique<DesktopLinkOpener>();
    m_about = std::make_unique<AboutPage>(store, *m_home, *m_toast);
    m_about->setLinkOpener(m_linkOpener.get());
    // C++ keeps these objects alive, so QML's garbage collector must not delete them as well. A
    // new part handed to QML belongs in this list.
    for (QObject *part : std::initializer_list<QObject *>{
             m_toast.get(), m_confirm.get(), m_confirm->dialog(), m_home.get(), m_form.get(), m_deleteMenu.get(), m_rooms.get(), m_rooms->floors(), m_rooms->floorRooms(),
             m_rooms->overview(), m_reservations.get(), m_reservations->rows(), m_documents.get(),
             m_reservationDialogs.get(), m_bookingAhead.get(), m_dashboard.get(), m_dashboard->latest(), m_calendar.get(), m_calendar->model(), m_settings.get(), m_about.get()})
        QQmlEngine::setObjectOwnership(part, QQmlEngine::CppOwnership);
    s_instance = this;
    connect(&m_store, &HotelStore::darkModeSignal, this, &HotelApp::themeChanged);
    connect(this, &HotelApp::themeChanged, this, [this] { QGuiApplication::setPalette(theme()->palette()); });
    // The connection above covers later changes only; this sets the palette for the mode the store
    // already holds.
    QGuiApplication::setPalette(theme()->palette());
    // The observer reports changes, so the present state is read first.
    m_screenReader = QAccessible::isActive();
    QAccessible::installActivationObserver(this);
    // Installed on the application object, the filter sees events for other objects before they
    // do.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
    for (bool dark : {false, true})
        QQmlEngine::setObjectOwnership(HotelTheme::forMode(dark), QQmlEngine::CppOwnership);
}

HotelApp::~HotelApp()
{
    QAccessible::removeActivationObserver(this);
    // Another HotelApp may have taken the slot since; clearing it then would leave create() with
    // null.
    if (s_instance == this)
        s_instance = nullptr;
}

void HotelApp::findInPage()
{
    const int page = m_home->page();
    // On the rooms page only the "floors" view qualifies.
    if (page == pageNumber(Page::Reservations) ||
        (page == pageNumber(Page::Rooms) && m_rooms->view() == QLatin1String("floors")))
        m_home->requestSearchFocus();
}

void HotelApp::showAbout() { m_home->navigate(Page::About); }

QString HotelApp::title() { return QStringLiteral("Rivanta — نظام إدارة الفندق"); }

bool HotelApp::eventFilter(QObject *watched, QEvent *event)
{
    // Starts from the stored value, so events other than keys, presses and touches leave it as it
    // was.
    bool byKeyboard = m_byKeyboard;
    switch (event->type()) {
    case QEvent::KeyPress:
        byKeyboard = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        byKeyboard = false;
        break;
    case QEvent::FocusIn: {
        // The keyboard never lands on something out of sight: Tab or Shift+Tab into an item a
        // view has scrolled away brings it fully into view. Only the item that ends up with the
        // focus counts, not the scopes holding it.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Null when the receiver is no Quick item, such as the window itself.
        auto *item = qobject_cast<QQuickItem *>(watched);
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && item && item->window() &&
            item->window()->activeFocusItem() == item)
            scrollIntoView(item);
        break;
    }
    default:
        break;
    }
    // Signals on a change only: after a click the first Tab emits, the second does not. This runs
    // before the button check below, so a swallowed right click still counts as mouse input.
    if (byKeyboard != m_byKeyboard) {
        m_byKeyboard = byKeyboard;
        emit focusReasonChanged();
    }
    if (ignoresButton(watched, event)) {
        // Passed on unhandled: the delete region under the button still gets its secondary click.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void HotelApp::accessibilityActiveChanged(bool active)
{
    // A repeated report of the same state emits nothing.
    if (active == m_screenReader)
        return;
    m_screenReader = active;
    emit screenReaderChanged();
}

bool HotelApp::dark() const { return m_store.darkMode(); }

HotelTheme *HotelApp::theme() const { return HotelTheme::forMode(m_store.darkMode()); }

// QML's factory for the singleton. The engine would otherwise own what it gets here and delete it
// on its own shutdown, though C++ created it.
HotelApp *HotelApp::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT(s_instance);
    QQmlEngine::setObjectOwnership(s_instance, QQmlEngine::CppOwnership);
    return s_instance;
}

}  // namespace rivanta
