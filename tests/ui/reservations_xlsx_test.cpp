// The stays exported as a workbook, read back by openpyxl: typed cells, right-to-left sheets and the
// monthly sums; and what a Save As answer means for the type written.

#include "store/hotel_data.h"
#include "store/store_fixture.h"
#include "support/write_failures.h"
#include "ui/pages/settings/data_files.h"
#include "ui/pages/settings/reservations_xlsx.h"
#include "ui/pages/settings/settings_page.h"
#include "ui/shared/confirm_service.h"
#include "ui/shared/hotel_home_state.h"
#include "ui/shared/toast_service.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <ctime>

namespace rivanta::test {
namespace {

// A Save As that offers its types and answers with `savePath` under the type `chosen`.
class TypedDialogs : public DataFileDialogs {
public:
    // The untyped choosers answer nothing, so a path can reach the page only through
    // chooseTypedSaveFile below.
    std::optional<QString> chooseSaveFile(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseOpenFile(const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString &) override { return std::nullopt; }
    // Keeps what it was offered for the test to inspect, then answers through the real typedFile,
    // so savePath may come back with a suffix added: "stays" with type 0 of the Excel and CSV pair
    // becomes "stays.xlsx".
    std::optional<TypedFile> chooseTypedSaveFile(const QString &baseName, const QList<FileType> &types) override
    {
        offered = types;
        suggested = baseName;
        return typedFile(savePath, chosen, types);
    }

    QString savePath;
    // An index into the offered types, so its meaning depends on their order: 0 is Excel and 1 is
    // CSV in the export's offer.
    qsizetype chosen = 0;
    QList<FileType> offered;
    QString suggested;
};

// The workbook as openpyxl reads it: each sheet's direction, frozen panes, filter and cells (type,
// value, number format, bold, and the text a spreadsheet shows once its "_xHHHH_" escapes are
// read), dates as "yyyy-mm-dd hh:mm".
Json readWorkbook(const QString &path)
{
    QProcess python;
    // The whole script is the argument of -c, which makes the workbook's path sys.argv[1]. A date
    // cell is turned into text first because json.dumps cannot write a datetime.
    python.start(RIVANTA_PYTHON3, {"-c",
                                   "import datetime, json, sys\n"
                                   "import openpyxl\n"
                                   "book = openpyxl.load_workbook(sys.argv[1])\n"
                                   "from openpyxl.utils.escape import unescape\n"
                                   "def cell(c):\n"
                                   "    v = c.value\n"
                                   "    if isinstance(v, datetime.datetime):\n"
                                   "        v = v.strftime('%Y-%m-%d %H:%M')\n"
                                   "    return {'type': c.data_type, 'value': v, 'format': c.number_format,\n"
                                   "            'bold': bool(c.font.b),\n"
                                   "            'shown': unescape(v) if isinstance(v, str) else v}\n"
                                   "out = {'sheets': book.sheetnames}\n"
                                   "for sheet in book.worksheets:\n"
                                   "    out[sheet.title] = {'rtl': bool(sheet.sheet_view.rightToLeft),\n"
                                   "        'freeze': sheet.freeze_panes, 'filter': sheet.auto_filter.ref,\n"
                                   "        'rows': [[cell(c) for c in row] for row in sheet.iter_rows()]}\n"
                                   "print(json.dumps(out, ensure_ascii=False))\n",
                                   path});
    // Failures are thrown because the ASSERT macros work only in functions that return void. The
    // exception fails the calling test. The finish wait is limited to 60 seconds.
    if (!python.waitForStarted() || !python.waitForFinished(60000))
        throw std::runtime_error("python3 did not run");
    // A workbook openpyxl cannot load ends Python with a traceback and a nonzero exit code; the
    // traceback becomes the message of the failed test.
    if (python.exitCode() != 0)
        throw std::runtime_error(python.readAllStandardError().toStdString());
    // ensure_ascii=False leaves the Arabic text unescaped, so Python's output has to be UTF-8 for
    // the parse to succeed.
    return Json::parse(python.readAllStandardOutput().toStdString());
}

// A settings page over a store with three stays, its Save As answered by TypedDialogs. Tests that
// need other stays call openAndLoad again, and those that bypass the page hand the store straight
// to reservationsXlsx.
class WorkbookFixture : public StoreFixture {
protected:
    void SetUp() override
    {
        // Room 101 at 60,000 a day, room 102 at 45,000.5. The first stay begins in January: its
        // first day counts in January, the second (unpaid times) on the stay's second day in
        // February, the third when it was marked paid, in April.
        Json stays = Json::array(
            {stayJson(1, "101", "2025-01-31T20:00:00.000", "2025-02-02T20:00:00.000", Json::array({1, 2, 3}),
                      Json{{"3", "2025-04-10T09:00:00.000"}}, 60000, 1, "=HYPERLINK(\"x\")"),
             stayJson(2, "101", "2025-03-01T12:00:00.000", "2025-03-03T12:00:00.000", Json::array({1, 2})),
             stayJson(3, "102", "2025-03-04T08:00:00.000", nullptr, Json::array({1}), Json::object(),
                      Json(45000.5), 2, "سارة")});
        // The leading zeros of the phone and the identity number would be lost in a number cell,
        // so they show whether the export writes these columns as text. The plus sign on stay 3's
        // phone does the same.
        stays[0]["phone"] = "07701234567";
        stays[0]["idno"] = "00123";
        // Only an invoice is given, so this stay has an invoice number in column 16 and an empty
        // receipt cell in column 15.
        stays[0]["documents"] = Json{{"invoice", {{"type", "invoice"}, {"number", "I-2025-00007"}}}};
        stays[2]["phone"] = "+9647701234567";
        openAndLoad(hotelText(Json::array({floorJson(1, 1), floorJson(2, 2)}),
                              Json::array({roomJson(101, "101", 1), roomJson(102, "102", 2, Json(45000.5), "occupied")}),
                              stays));
        // Each object is built from references to the ones made before it, so the order of these
        // four lines matters.
        toast = std::make_unique<ToastService>();
        confirm = std::make_unique<ConfirmService>(*toast);
        home = std::make_unique<HotelHomeState>(*store, *toast);
        page = std::make_unique<SettingsPage>(*store, *home, *toast, *confirm);
        page->setFileDialogs(&dialogs);
        home->navigate(3);
    }

    // Declared ahead of the page, which is given its address: members are destroyed in reverse
    // order, so the page goes before the dialogs, the toast and the other services it was built
    // on.
    TypedDialogs dialogs;
    QTemporaryDir dir;
    std::unique_ptr<ToastService> toast;
    std::unique_ptr<ConfirmService> confirm;
    std::unique_ptr<HotelHomeState> home;
    std::unique_ptr<SettingsPage> page;
};

TEST_F(WorkbookFixture, ExportOffersExcelFirstAndWritesTypedCells)
{
    dialogs.savePath = dir.filePath("stays");  // no suffix: the chosen type gives it
    ASSERT_TRUE(waitFor(page->exportReservations()));
    ASSERT_EQ(dialogs.offered.size(), 2);
    EXPECT_EQ(dialogs.offered[0].filter, "Excel (*.xlsx)");
    EXPECT_EQ(dialogs.offered[1].filter, "CSV (*.csv)");
    EXPECT_EQ(dialogs.suggested, "Rivanta-reservations-2025-03-05");
    EXPECT_EQ(toast->message(), "تم تصدير الحجوزات");

    const Json book = readWorkbook(dir.filePath("stays.xlsx"));
    EXPECT_EQ(book["sheets"], Json::array({"الحجوزات", "الأشهر"}));
    const Json &sheet = book["الحجوزات"];
    EXPECT_TRUE(sheet["rtl"].get<bool>());
    // Freezing at A2 keeps the rows above it in place, which is the header row, and no column.
    EXPECT_EQ(sheet["freeze"], "A2");
    // S is the 19th column, one for each title below, and row 4 is the header plus three stays. A
    // new column or another stay in SetUp changes this range.
    EXPECT_EQ(sheet["filter"], "A1:S4");
    const Json &rows = sheet["rows"];
    ASSERT_EQ(rows.size(), 4u);
    std::vector<std::string> titles;
    for (const Json &cell : rows[0]) {
        titles.push_back(cell["value"]);
        EXPECT_TRUE(cell["bold"].get<bool>()) << cell["value"];
    }
    // The checks below address cells by position in this list, so a column inserted in the middle
    // shifts every index after it.
    EXPECT_EQ(titles, (std::vector<std::string>{"رقم الحجز", "النزيل", "رقم الهوية", "الهاتف", "الغرفة", "الطابق",
                                                "تاريخ الدخول", "تاريخ المغادرة", "آخر دفعة", "الحالة", "عدد الأيام",
                                                "سعر اليوم", "المجموع", "المدفوع", "المتبقي", "رقم الوصل",
                                                "رقم الفاتورة", "تاريخ الوصول", "المغادرة المتوقعة"}));

    // The types are openpyxl's: "s" for text, "n" for a number, "d" for a date. A date is stored
    // as a number and recognised by its number format, so "d" also proves that a date format was
    // applied. The format is compared only when one is passed.
    auto expectCell = [](const Json &cell, const char *type, const Json &value, const char *format = nullptr) {
        EXPECT_EQ(cell["type"], type) << cell;
        EXPECT_EQ(cell["value"], value) << cell;
        if (format) {
            EXPECT_EQ(cell["format"], format) << cell;
        }
    };
    const Json &first = rows[1];
    expectCell(first[0], "s", "B-2025-1");
    expectCell(first[1], "s", "=HYPERLINK(\"x\")");  // a string, not a formula
    expectCell(first[2], "s", "00123");
    expectCell(first[3], "s", "07701234567");
    expectCell(first[4], "s", "101");
    expectCell(first[5], "n", 1);
    expectCell(first[6], "d", "2025-01-31 20:00", "yyyy-mm-dd hh:mm");
    expectCell(first[7], "d", "2025-02-02 20:00", "yyyy-mm-dd hh:mm");
    // The last payment is the marked time of day 3, later than the check-out itself; days 1 and 2
    // have no marked times.
    expectCell(first[8], "d", "2025-04-10 09:00", "yyyy-mm-dd hh:mm");
    expectCell(first[9], "s", "تم تسجيل المغادرة");
    // 31 January to 2 February counts as 3 days, though only 48 hours pass. At 60,000 a day the
    // total is 180,000; all three days are paid, which leaves 0, still written as a number and not
    // left blank.
    expectCell(first[10], "n", 3);
    expectCell(first[11], "n", 60000, "#,##0");
    expectCell(first[12], "n", 180000, "#,##0");
    expectCell(first[13], "n", 180000, "#,##0");
    expectCell(first[14], "n", 0, "#,##0");
    // Only the value is compared, because openpyxl gives an empty cell the type "n" as well.
    EXPECT_EQ(first[15]["value"], nullptr);
    expectCell(first[16], "s", "I-2025-00007");

    const Json &open = rows[3];
    expectCell(open[3], "s", "+9647701234567");
    expectCell(open[5], "n", 2);
    EXPECT_EQ(open[7]["value"], nullptr);  // not checked out
    // Day 1 is the only paid day and has no marked time, so the last payment falls on the check-in
    // time.
    expectCell(open[8], "d", "2025-03-04 08:00");
    expectCell(open[9], "s", "داخل الفندق");
    // The format shows no decimals, but the cell has to keep the half.
    expectCell(open[11], "n", 45000.5, "#,##0");

    // Months from the first to the last with anything in them, with none left out.
    const Json &months = book["الأشهر"];
    EXPECT_TRUE(months["rtl"].get<bool>());
    EXPECT_EQ(months["freeze"], "A2");
    const Json &monthRows = months["rows"];
    // One header and four months, January to April.
    ASSERT_EQ(monthRows.size(), 5u);
    for (const Json &cell : monthRows[0])
        EXPECT_TRUE(cell["bold"].get<bool>()) << cell["value"];
    // A month's begun counts the stays that start in it, while nights and revenue count paid days
    // by the month each belongs to. February and April therefore have income with no stay begun.
    // March is 2 × 60,000 + 45,000.5 = 165,000.5.
    const struct {
        const char *month;
        int begun, nights;
        double revenue;
    } expected[] = {
        {"2025-01-01 00:00", 1, 1, 60000},
        {"2025-02-01 00:00", 0, 1, 60000},
        {"2025-03-01 00:00", 2, 3, 165000.5},  // two days of stay 2, one of stay 3
        {"2025-04-01 00:00", 0, 1, 60000},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].month);
        const Json &row = monthRows[i + 1];
        // A month is a real date, midnight on its first day, and only the format reduces it to
        // year and month.
        expectCell(row[0], "d", expected[i].month, "yyyy-mm");
        expectCell(row[1], "n", expected[i].begun);
        expectCell(row[2], "n", expected[i].nights);
        expectCell(row[3], "n", expected[i].revenue, "#,##0");
    }
}

TEST_F(WorkbookFixture, TypedNameDecidesAndOtherNamesTakeTheChosenType)
{
    const QList<FileType> types{{"Excel (*.xlsx)", "xlsx"}, {"CSV (*.csv)", "csv"}};
    // A known suffix beats the chosen type, in any letter case, and the name is kept as typed.
    // Only the last suffix counts, so "stays.xlsx.csv" is CSV. An unknown one is kept and the
    // chosen type's is added after it: "stays.txt" becomes "stays.txt.xlsx".
    const struct {
        const char *typed;
        qsizetype chosen;
        const char *path;
        qsizetype type;
    } cases[] = {
        {"stays.xlsx", 1, "stays.xlsx", 0},  {"stays.CSV", 0, "stays.CSV", 1},  {"stays", 0, "stays.xlsx", 0},
        {"stays", 1, "stays.csv", 1},        {"stays.txt", 0, "stays.txt.xlsx", 0},
        {"stays.xlsx.csv", 0, "stays.xlsx.csv", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const TypedFile file = typedFile(c.typed, c.chosen, types);
        EXPECT_EQ(file.path, c.path);
        EXPECT_EQ(file.type, c.type);
    }

    // Chosen CSV with a name of no type: the CSV export as before.
    dialogs.savePath = dir.filePath("stays");
    dialogs.chosen = 1;
    ASSERT_TRUE(waitFor(page->exportReservations()));
    QFile csv(dir.filePath("stays.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The three bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding; the first quoted title follows directly.
    EXPECT_TRUE(csv.readAll().startsWith("\xEF\xBB\xBF\"رقم الحجز\""));
    EXPECT_FALSE(QFile::exists(dir.filePath("stays.xlsx")));
}

// Dates are the stays' own wall-clock times, on the day the clocks go forward as on any other.
TEST_F(WorkbookFixture, DatesKeepTheirWallClockTimeAcrossAClockChange)
{
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library takes up a changed TZ when tzset is called.
    tzset();
    // In Berlin the clocks jump from 02:00 to 03:00 on 30 March, so stay 1 lasts one real hour but
    // must read 01:30 to 03:30. On 26 October 02:30 happens twice. Dates worked out from elapsed
    // seconds could come out an hour off.
    Json stays = Json::array({stayJson(1, "101", "2025-03-30T01:30:00.000", "2025-03-30T03:30:00.000"),
                              stayJson(2, "101", "2025-07-01T10:00:00.000", "2025-10-26T02:30:00.000")});
    openAndLoad(hotelText(Json::array({floorJson(1, 1)}), Json::array({roomJson(101, "101", 1)}), stays));
    const QString path = dir.filePath("berlin.xlsx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The workbook has to be built while the Berlin zone is still set, so this comes before TZ is
    // changed again.
    file.write(reservationsXlsx(*store, dir.filePath("work")));
    file.close();
    qputenv("TZ", zone);
    tzset();

    const Json rows = readWorkbook(path)["الحجوزات"]["rows"];
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][6]["value"], "2025-03-30 01:30");
    EXPECT_EQ(rows[1][7]["value"], "2025-03-30 03:30");
    EXPECT_EQ(rows[2][6]["value"], "2025-07-01 10:00");
    EXPECT_EQ(rows[2][7]["value"], "2025-10-26 02:30");
}

TEST_F(WorkbookFixture, EmptyHotelGivesHeadersOnly)
{
    openAndLoad(hotelText(Json::array(), Json::array(), Json::array()));
    const QString path = dir.filePath("empty.xlsx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reservationsXlsx(*store, dir.filePath("work")));
    file.close();
    const Json book = readWorkbook(path);
    // With no stays there is no first or last month either, so the months sheet also has just its
    // header.
    EXPECT_EQ(book["الحجوزات"]["rows"].size(), 1u);
    EXPECT_EQ(book["الأشهر"]["rows"].size(), 1u);
}

// The workbook is built in the page's own folder, owner only, and nothing of it is left in the
// system's temporary folder; what a killed export left there goes at the next start.
TEST_F(WorkbookFixture, TheWorkbookIsBuiltInAPrivateFolderAndNothingOfItStaysBehind)
{
    QTemporaryDir temp;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    // On Unix Qt takes its temporary folder from TMPDIR. Pointing it at an empty folder makes
    // anything the export leaves there show up in the listings below, which include hidden files.
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // Neither "cache" nor "export" exists yet, so the export has to create both.
    const QString work = dir.filePath("cache/export");
    page->setWorkbookFolder(work);
    dialogs.savePath = dir.filePath("stays.xlsx");
    ASSERT_TRUE(waitFor(page->exportReservations()));
    EXPECT_EQ(toast->message(), "تم تصدير الحجوزات");
    EXPECT_EQ(readWorkbook(dialogs.savePath)["الحجوزات"]["rows"].size(), 4u);
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    // While it is built (when a kill would leave it), the file is the owner's alone, in a folder of
    // the owner's alone, and the temporary folder is still empty.
    QStringList building, inTemp{"not looked at"};
    mode_t mode = 0;
    reservationsXlsx(*store, work, [&](double share) {
        // The folders are looked at on the report of 1.0, which must come while the file still
        // exists. If it never came, the starting values would fail the checks: no file in
        // building, one entry in inTemp and a mode of 0.
        if (share < 1.0)
            return;
        building = QDir(work).entryList(QDir::Files);
        inTemp = QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (building.size() == 1)
            mode = modeBits(QDir(work).filePath(building.first()));
    });
    qputenv("TMPDIR", oldTemp);
    EXPECT_EQ(building.size(), 1);
    EXPECT_EQ(inTemp, QStringList());
    EXPECT_EQ(mode, 0600u);
    EXPECT_EQ(modeBits(work), 0700u);

    // A killed export's file is gone at the next start.
    QFile left(QDir(work).filePath("stays-AbC123.xlsx"));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("guests' names");
    left.close();
    clearWorkbookFolder(work);
    EXPECT_FALSE(QFile::exists(left.fileName()));
}

// Every character XML 1.0 cannot hold, each between letters, with a typed escape and a CR.
QString unfitText()
{
    QString text = QStringLiteral("أ");
    // Tab and line feed are in this range too, although XML can hold them. It can hold a CR as
    // well, but a parser turns a bare one into a line feed, so it needs an escape to survive.
    for (char16_t unit = 0; unit < 0x20; ++unit)
        text += QChar(unit) + QStringLiteral("ب");
    // The first escape would be read back as "A" if written as it stands; the second has no hex
    // digits at its end and is plain text. Lone surrogates are not included, since they would not
    // survive the conversion to UTF-8 that the guest's name goes through.
    text += QChar(0xFFFE) + QStringLiteral("ج") + QChar(0xFFFF) + QStringLiteral("د _x0041_ _x00zz_ 😀");
    return text;
}

TEST(WorkbookText, EscapesWhatXmlCannotHoldAndNothingElse)
{
    // An escape is "_x", four hex digits and "_", one for each UTF-16 unit. Text that already
    // looks like one has its first underscore escaped: "_x0041_" becomes "_x005F_x0041_", which
    // reads back as the original and not as "A". With three digits or non-hex letters it is left
    // alone.
    const struct {
        QString in, out;
    } cases[] = {
        {"علي حسن", "علي حسن"},
        {QString("a\tb\nc"), QString("a\tb\nc")},
        {QString(QChar(0)) + "x", "_x0000_x"},
        {"a\rb", "a_x000D_b"},
        {QString("\x01\x1F"), "_x0001__x001F_"},
        {QString(QChar(0xFFFE)) + QChar(0xFFFF), "_xFFFE__xFFFF_"},
        {QString(QChar(0xD800)) + "a" + QChar(0xDC00), "_xD800_a_xDC00_"},  // lone surrogates
        {QStringLiteral("😀"), QStringLiteral("😀")},
        {"_x0041_ _x00e9_", "_x005F_x0041_ _x005F_x00e9_"},
        {"_x004_ _xGGGG_ _x", "_x004_ _xGGGG_ _x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(workbookText(c.in), c.out) << c.in.toStdString();
}

TEST_F(WorkbookFixture, TextsXmlCannotHoldAreKeptWholeInBothExports)
{
    const QString unfit = unfitText();
    Json stays = Json::array({stayJson(1, "101", "2025-03-01T12:00:00.000")});
    stays[0]["guest"] = unfit.toStdString();
    openAndLoad(hotelText(Json::array({floorJson(1, 1)}), Json::array({roomJson(101, "101", 1)}), stays));
    // A new page over the newly loaded stays; it has to be given the dialogs again, as SetUp gave
    // them only to the page it replaces.
    page = std::make_unique<SettingsPage>(*store, *home, *toast, *confirm);
    page->setFileDialogs(&dialogs);

    dialogs.savePath = dir.filePath("stays.xlsx");
    ASSERT_TRUE(waitFor(page->exportReservations()));
    const Json rows = readWorkbook(dialogs.savePath)["الحجوزات"]["rows"];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(QString::fromStdString(rows[1][1]["shown"].get<std::string>()), unfit);

    // LibreOffice reads the same text (its own CSV writes a CR as a line end).
    QProcess office;
    office.setWorkingDirectory(dir.path());  // where its security module leaves a file
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With a home and a profile inside the test's folder, LibreOffice neither touches the user's
    // settings nor hands the work to an instance already running.
    environment.insert("HOME", dir.path());
    office.setProcessEnvironment(environment);
    office.start(RIVANTA_LIBREOFFICE,
                 {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("office")).toString(), "--headless",
                  "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", dir.filePath("office-csv"),
                  dialogs.savePath});
    ASSERT_TRUE(office.waitForStarted());
    ASSERT_TRUE(office.waitForFinished(120000));
    // The converted file takes the workbook's base name. Its own output folder keeps it apart from
    // the "stays.csv" that the page exports further down.
    QFile converted(dir.filePath("office-csv/stays.csv"));
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly)) << office.readAllStandardError().toStdString();
    QString read = unfit;
    read.replace('\r', '\n');
    EXPECT_TRUE(QString::fromUtf8(converted.readAll()).contains(read));

    dialogs.savePath = dir.filePath("stays.csv");
    ASSERT_TRUE(waitFor(page->exportReservations()));
    QFile csv(dialogs.savePath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    EXPECT_FALSE(bytes.contains('\0'));
    // NUL is the one character the CSV replaces, with U+FFFD; the other control characters stay as
    // they are. The line breaks are kept inside the quoted field, and the text has no quotes of
    // its own that would need doubling.
    QString replaced = unfit;
    replaced.replace(QChar(0), QChar::ReplacementCharacter);
    EXPECT_TRUE(QString::fromUtf8(bytes).contains('"' + replaced + '"'));
}

}  // namespace
}  // namespace rivanta::test
