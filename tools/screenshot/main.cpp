// rivanta-screenshot: opens the application on a copy of a preferences file at a given window
// size and writes a PNG of what it shows. The given file is never changed.

#include "store/record_views.h"
#include "ui/shell/app_main.h"
#include "ui/shell/app_test_support.h"
#include "ui/shell/hotel_app.h"
#include "ui/shared/hotel_home_state.h"
#include "ui/shared/reservation_dialogs.h"
#include "ui/pages/rooms/rooms_page.h"

#include <QQuickItem>

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

// Returns the exit code as well as printing, so that main() can write `return fail(...)`.
int fail(const QString &message)
{
    std::fprintf(stderr, "rivanta-screenshot: %s\n", qPrintable(message));
    return 2;
}

}  // namespace

// Prepares a private copy of the preferences, starts the application on it, applies the options in
// the order of the code below and leaves the delayed steps to timers that fire once exec() runs.
// The last timer takes the picture and ends the loop. The exit code is 0 when the PNG was written
// and 2 after fail().
int main(int argc, char **argv)
{
    // Without a display, draw offscreen in software: the picture is the same.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Qt picks its platform plugin while QApplication is constructed, so these have to be set
        // before it. Any one of the three variables being set leaves the choice to the
        // environment.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rivanta"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Opens Rivanta on a copy of a preferences file and saves a screenshot of the window as PNG.");
    parser.addHelpOption();
    QCommandLineOption data({"d", "data"}, "Preferences file to open (copied first; default: none, a first run).",
                            "preferences.json");
    QCommandLineOption size({"s", "size"}, "Window size in logical pixels (default 1280x800).", "WIDTHxHEIGHT",
                            "1280x800");
    QCommandLineOption theme({"t", "theme"}, "Force the theme: light or dark (default: as stored).", "theme");
    QCommandLineOption wait({"w", "wait"}, "Milliseconds to wait for animations before the shot (default 800).",
                            "ms", "800");
    QCommandLineOption out({"o", "out"}, "PNG file to write (default rivanta.png).", "file.png", "rivanta.png");
    QCommandLineOption page({"p", "page"}, "Page to open: 0 dashboard, 1 reservations, 2 rooms, 3 settings, 4 about, 5 calendar.",
                            "index");
    QCommandLineOption drawer("drawer", "Open the navigation drawer (narrow windows).");
    QCommandLineOption confirm("confirm", "Show a delete confirmation with a toast over it.");
    QCommandLineOption toast("toast", "Show a toast with this text.", "text");
    QCommandLineOption floor("floor", "Rooms page: open the floor with this id.", "id");
    QCommandLineOption search("search", "Rooms page: run the room search for this text.", "text");
    QCommandLineOption available("available", "Rooms page: the available-rooms overview.");
    QCommandLineOption roomDialog("room-dialog",
                                  "Rooms page: open the room dialog for this room id (\"new\" for a new room) and "
                                  "submit it once with its texts unchanged.",
                                  "id");
    QCommandLineOption menu("menu", "Open the delete menu at this window point, for the first room shown.", "XxY");
    QCommandLineOption menuConfirm("menu-confirm", "With --menu: choose its \"حذف\" entry.");
    QCommandLineOption scroll("scroll", "Scroll the page body down this far.", "units");
    QCommandLineOption details("details",
                               "Open the details dialog of this reservation, on the given section (0 booking, "
                               "1 payments, 2 documents; default 0).",
                               "id[:section]");
    QCommandLineOption checkout("checkout", "Open the check-out confirmation of this reservation.", "id");
    QCommandLineOption bookingSearch("booking-search", "Reservations page: type this into the search.", "text");
    QCommandLineOption guests("current-guests", "Reservations page: only the guests staying now.");
    QCommandLineOption booking("booking", "Reservations page: open the booking dialog, on this capacity chip if given.",
                               "chip");
    QCommandLineOption preview("preview", "Show this reservation's document (receipt or invoice), issuing it if need be.",
                               "id:type");
    parser.addOptions({data, size, theme, wait, out, page, drawer, confirm, toast, floor, search, available, roomDialog,
                       menu, menuConfirm, scroll, details, checkout, bookingSearch, guests, booking, preview});
    // Ends the program by itself for --help and for an unknown option, so nothing below runs then.
    parser.process(application);

    // "1280x800" gives two parts. "1280" gives one, and "1280x800x2" gives three; both are
    // refused, as is a side below 100.
    const QStringList dims = parser.value(size).split('x');
    bool okW = false, okH = false;
    const int width = dims.value(0).toInt(&okW), height = dims.value(1).toInt(&okH);
    if (dims.size() != 2 || !okW || !okH || width < 100 || height < 100)
        return fail("--size must look like 1280x800");

    // Declared before the window, so it is destroyed after it: the copy stays on disk as long as
    // the application can use it.
    QTemporaryDir workDir;
    const QString copy = workDir.filePath("preferences.json");
    // Stays an empty object without --data, which makes a first run. The ordered type keeps the
    // keys in the file's order when they are written again.
    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    if (parser.isSet(data)) {
        QFile file(parser.value(data));
        if (!file.open(QIODevice::ReadOnly))
            return fail("cannot read " + parser.value(data));
        const QByteArray bytes = file.readAll();
        // The last argument turns exceptions off: text that is not JSON gives a discarded value,
        // which is_object() rejects just as it does an array or a number.
        prefs = nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
        if (!prefs.is_object()) {
            // Shown as it is: the app's own error page is what such a file gives.
            QFile::copy(parser.value(data), copy);
        }
    }
    // Skipped for a file that was copied as it is, so --theme has no effect on such a file.
    if (prefs.is_object()) {
        if (parser.isSet(theme))
            prefs["rivanta_theme"] = parser.value(theme).toStdString();
        QFile file(copy);
        if (!file.open(QIODevice::WriteOnly))
            return fail("cannot write " + copy);
        // The file closes at the end of this block, which flushes it before startApp() is given
        // its path.
        file.write(QByteArray::fromStdString(prefs.dump()));
    }

    QQuickView window;
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    window.resize(width, height);
    if (!rivanta::startApp(window, {copy}))
        return fail("the application could not start");
    window.show();
    // Without a home state every option that acts on the running application is skipped, and the
    // picture is still taken of whatever the window shows.
    if (rivanta::HotelHomeState *home = rivanta::homeStateOf(window)) {
        rivanta::HotelApp *app = rivanta::hotelAppOf(window);
        // Text that is not a number becomes 0, the dashboard.
        if (parser.isSet(page))
            home->navigate(parser.value(page).toInt());
        if (parser.isSet(drawer))
            home->setDrawerOpen(true);
        if (parser.isSet(confirm)) {
            // The action handed over only returns a finished future, so confirming deletes
            // nothing. The toast is shown second, to lie over the dialog.
            app->confirm()->ask(QStringLiteral("سيتم حذف الغرفة 101 نهائياً، ولا يمكن التراجع عن هذا الإجراء."),
                                QStringLiteral("تم حذف الغرفة"), QStringLiteral("حذف الغرفة"),
                                [] { return QtFuture::makeReadyFuture(); });
            app->toast()->show(QStringLiteral("لا يمكن حذف غرفة محجوزة"));
        }
        if (parser.isSet(toast))
            app->toast()->show(parser.value(toast));
        rivanta::RoomsPage *rooms = rivanta::roomsPageOf(window);
        if (parser.isSet(floor))
            rooms->openFloor(parser.value(floor));
        if (parser.isSet(available))
            home->showRooms({}, {}, QString::fromLatin1(rivanta::roomStatusText(rivanta::RoomStatus::Available)), true, {});
        if (parser.isSet(search)) {
            // findRoom() takes no argument, so the text has to be in the home state before it is
            // called.
            home->setRoomSearchText(parser.value(search));
            rooms->findRoom();
        }
        if (parser.isSet(roomDialog)) {
            const QString id = parser.value(roomDialog);
            // An empty id stands for a new room.
            rooms->openRoomDialog(id == QLatin1String("new") ? QString() : id);
            // The delay gives the event loop time to build the dialog before its button is looked
            // up. Emitting "tapped" by name runs the button's handlers without needing its
            // position. This has to come before the picture, so --wait should stay above 300 when
            // --room-dialog is used.
            QTimer::singleShot(300, [&window] {
                if (QObject *submit = window.rootObject()->findChild<QObject *>(QStringLiteral("form-submit")))
                    QMetaObject::invokeMethod(submit, "tapped");
            });
        }
        if (parser.isSet(menu)) {
            // The point is written like a size: "640x400" is x 640, y 400. A missing part counts
            // as 0.
            const QStringList at = parser.value(menu).split('x');
            const bool choose = parser.isSet(menuConfirm);
            // The values are captured by copy because this block has ended when the timer fires;
            // the window lives until main() returns. The first room of the open floor is
            // preferred, then the first floor, and with neither no menu opens.
            QTimer::singleShot(300, [&window, rooms, at, choose] {
                if (rooms->floorRooms()->count() > 0)
                    rooms->askDeleteRoom(rooms->floorRooms()->value(0, "roomId").toString(),
                                         QPointF(at.value(0).toDouble(), at.value(1).toDouble()));
                else if (rooms->floors()->count() > 0)
                    rooms->askDeleteFloor(rooms->floors()->value(0, "floorId").toString(),
                                          QPointF(at.value(0).toDouble(), at.value(1).toDouble()));
                // The menu needs time of its own to appear, so the entry is chosen about 600 ms
                // after the start. The default wait of 800 leaves room for that; a wait below 600
                // takes the picture first.
                if (choose)
                    QTimer::singleShot(300, [&window] {
                        // The search starts at the window's content item because Qt Quick shows
                        // popups in an overlay beside the root object, not inside it.
                        if (auto *entry = window.rootObject()->window()->contentItem()->findChild<QObject *>(
                                QStringLiteral("context-delete-action")))
                            QMetaObject::invokeMethod(entry, "tapped");
                    });
            });
        }
        rivanta::ReservationDialogs *dialogs = app->reservationDialogs();
        if (parser.isSet(details)) {
            // "42:1" opens reservation 42 on its payments. With "42" alone the second part is
            // empty and converts to 0, the booking section.
            const QStringList at = parser.value(details).split(':');
            dialogs->openDetails(at.value(0));
            dialogs->setSection(at.value(1).toInt());
        }
        if (parser.isSet(checkout))
            dialogs->openCheckout(parser.value(checkout));
        if (parser.isSet(bookingSearch))
            home->setBookingSearchText(parser.value(bookingSearch));
        if (parser.isSet(guests))
            home->setCurrentGuestsOnly(true);
        if (parser.isSet(booking)) {
            app->reservations()->openBooking();
            // An empty value opens the dialog without choosing a chip.
            if (!parser.value(booking).isEmpty())
                app->reservations()->chooseCapacity(parser.value(booking));
        }
        if (parser.isSet(preview)) {
            const QStringList at = parser.value(preview).split(':');
            // An unknown id gives a null record and no document is opened. "42:invoice" asks for
            // the invoice of reservation 42, and "42" alone for its receipt.
            if (const rivanta::RecordPtr stay = app->reservations()->reservation(at.value(0)))
                app->documents()->openHotelDocument(stay, at.value(1, QStringLiteral("receipt")));
        }
        if (parser.isSet(scroll)) {
            const qreal by = parser.value(scroll).toDouble();
            // Waits for the page's items to exist. With --wait below 200 the picture would be
            // taken before the scroll.
            QTimer::singleShot(200, [&window, by] {
                if (auto *body = window.rootObject()->findChild<QQuickItem *>(QStringLiteral("page-body"))) {
                    const auto lists = body->findChildren<QQuickItem *>();
                    for (QQuickItem *item : lists) {
                        if (item->inherits("QQuickFlickable")) {
                            // A list's content need not begin at 0, so the distance is added to
                            // originY: an origin of -50 and a distance of 300 give 250. Only the
                            // first flickable found is moved, since the page body may hold others
                            // inside it.
                            item->setProperty("contentY", item->property("originY").toDouble() + by);
                            break;
                        }
                    }
                }
            });
        }
    }

    int result = 0;
    // Started last, after the delayed steps above, so the wait has to exceed their delays for them
    // to show. Capturing by reference is sound because exec() returns before `result` and the
    // parser go out of scope.
    QTimer::singleShot(parser.value(wait).toInt(), [&] {
        const QImage image = window.grabWindow();
        // QImage chooses the format by the file name's suffix, so a name ending in .png is what
        // makes the output a PNG.
        if (image.isNull() || !image.save(parser.value(out)))
            result = fail("cannot write " + parser.value(out));
        else
            std::printf("%s\n", qPrintable(parser.value(out)));
        // Reached after a failed save too; otherwise exec() would go on with the window open.
        QCoreApplication::quit();
    });
    QApplication::exec();
    return result;
}
