/*
 * Turns the store's reservations into the bytes of an xlsx workbook with one sheet of stays and
 * one of monthly figures. Each stay becomes a row of typed cells first, and from those rows come
 * the column widths and the monthly sums; a second pass writes the cells through libxlsxwriter
 * into a temporary file, which is read back and returned. One cache of time zone offsets serves
 * both passes. Failures while building the workbook surface as std::runtime_error, and the
 * workbook is closed and the temporary file removed on the way out.
 */
#include "reservations_xlsx.h"

#include "ui/shared/booking_ahead.h"

#include "store/hotel_store.h"
#include "store/numbers.h"
#include "store/time_stamp.h"

#include "ui/shared/document_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace rivanta {

namespace {

// The kind decides three things that must agree: how a cell's width is measured, which format its
// column gets, and which libxlsxwriter call writes it.
enum class Kind { Text, Number, Amount, Moment };

struct Column {
    const char *title;
    Kind kind;
};

// The order here is the order of cells stayRow returns, and the two are matched by position alone.
// A column added or moved here must be added or moved there too, and the two indexes below checked
// again.
const std::array<Column, 19> stayColumns{{
    {"رقم الحجز", Kind::Text},
    {"النزيل", Kind::Text},
    {"رقم الهوية", Kind::Text},
    {"الهاتف", Kind::Text},
    {"الغرفة", Kind::Text},
    {"الطابق", Kind::Number},
    {"تاريخ الدخول", Kind::Moment},
    {"تاريخ المغادرة", Kind::Moment},
    {"آخر دفعة", Kind::Moment},
    {"الحالة", Kind::Text},
    {"عدد الأيام", Kind::Number},
    {"سعر اليوم", Kind::Amount},
    {"المجموع", Kind::Amount},
    {"المدفوع", Kind::Amount},
    {"المتبقي", Kind::Amount},
    {"رقم الوصل", Kind::Text},
    {"رقم الفاتورة", Kind::Text},
    {"تاريخ الوصول", Kind::Text},
    {"المغادرة المتوقعة", Kind::Text},
}};

// Zero-based positions in stayColumns, used to pick the check-in moment and the daily rate out of
// a finished row for the monthly figures. They must be changed by hand when columns move.
constexpr std::size_t checkinColumn = 6;
constexpr std::size_t rateColumn = 11;

// A cell's value before it is written: text, a number or a moment (microseconds), or nothing.
struct Cell {
    // Tells which of the value members below is meaningful; the others keep their defaults.
    Kind kind = Kind::Text;
    std::string text;
    double number = 0;
    std::optional<std::int64_t> moment;
    // An empty cell is not written at all. For a moment it also means there is no value to
    // dereference, so it must be set whenever `moment` has none.
    bool empty = false;
};

std::optional<std::int64_t> momentOf(const Json &value)
{
    return value.is_string() ? parseTimeStamp(value.get_ref<const std::string &>()) : std::nullopt;
}

// Excel holds at most 32767 characters in a cell.
std::string cellText(const QString &text)
{
    constexpr qsizetype limit = 32767;
    if (text.size() <= limit)
        return workbookText(text).toStdString();
    // Cuts before a surrogate pair rather than through it: if the 32767th unit is the first half
    // of a pair, 32766 units are kept. A lone half would otherwise come out of workbookText as an
    // escape such as _xD83D_.
    qsizetype cut = limit;
    if (text[cut - 1].isHighSurrogate())
        --cut;
    return workbookText(text.left(cut)).toStdString();
}

// Local wall-clock time of instants. The C library looks the time zone up again for every
// conversion, which costs more than the rest of a row; here each calendar day's offset is found
// once, and only a day with a clock change converts moment by moment.
class LocalTimes {
public:
    QDateTime at(std::int64_t micros)
    {
        // Rounds down rather than toward zero, so moments before 1970 fall in the right
        // millisecond: -1 microsecond gives -(1000 / 1000) = -1, and -1000 gives -(1999 / 1000) =
        // -1.
        const std::int64_t ms = micros >= 0 ? micros / 1000 : -((-micros + 999) / 1000);
        constexpr std::int64_t msPerDay = 86'400'000;
        // Days are counted in UTC from 1970, again rounding down: -1 ms belongs to day -1, not day
        // 0.
        const std::int64_t day = ms >= 0 ? ms / msPerDay : -((-ms + msPerDay - 1) / msPerDay);
        auto it = m_offsets.find(day);
        if (it == m_offsets.end()) {
            // The offsets at the first and last millisecond of the UTC day are compared. When they
            // are equal, that one offset serves the whole day; when they differ, an empty optional
            // is stored, so the day is remembered as one to convert moment by moment.
            const int first = QDateTime::fromMSecsSinceEpoch(day * msPerDay, Qt::LocalTime).offsetFromUtc();
            const int last = QDateTime::fromMSecsSinceEpoch((day + 1) * msPerDay - 1, Qt::LocalTime).offsetFromUtc();
            it = m_offsets.emplace(day, first == last ? std::optional(first) : std::nullopt).first;
        }
        if (!it->second)
            return localDateTime(micros);
        // The offset is added to the instant and the result labelled UTC, so its date and time
        // read as local wall-clock time without another zone lookup. With an offset of 10800
        // seconds, 22:30 UTC reads as 01:30 the next day. Use only the date and time of the
        // result; as an instant it is shifted.
        return QDateTime::fromMSecsSinceEpoch(ms + std::int64_t(*it->second) * 1000, Qt::UTC);
    }

private:
    std::unordered_map<std::int64_t, std::optional<int>> m_offsets;
};

// Builds one row in the order of stayColumns. `paid` holds the stay's paid day moments, passed in
// because the caller needs the same list for the monthly figures; its order does not matter, as
// the latest is searched for.
std::array<Cell, stayColumns.size()> stayRow(const HotelStore &store, const Record &r,
                                             const std::vector<std::int64_t> &paid)
{
    auto text = [&](const QString &value) {
        Cell cell;
        cell.text = cellText(value);
        cell.empty = value.isEmpty();
        return cell;
    };
    const ReservationView stay(r);
    auto field = [&](const Json &value) { return text(displayText(value)); };
    auto number = [](Kind kind, double value) {
        Cell cell;
        cell.kind = kind;
        cell.number = value;
        return cell;
    };
    auto moment = [](std::optional<std::int64_t> when) {
        Cell cell;
        cell.kind = Kind::Moment;
        cell.moment = when;
        cell.empty = !when;
        return cell;
    };
    auto document = [&](const char *type) {
        const auto number = HotelStore::documentNumber(r, QString::fromLatin1(type));
        return text(number ? QString::fromStdString(*number) : QString());
    };
    // Paid is worked out as total minus remaining, so the three amounts in a row agree with each
    // other. Values that are not numbers count as 0 here, which keeps the cells numeric.
    const double total = numberOrZero(store.total(r)), remaining = numberOrZero(store.remaining(r));
    return {
        text(QString::fromStdString(store._bookingNumber(r.json()))),
        field(stay.guest()),
        field(stay.idno()),
        field(stay.phone()),
        field(stay.room()),
        number(Kind::Number, double(store.reservationFloorNumber(r))),
        moment(momentOf(stay.checkin())),
        moment(momentOf(stay.checkout())),
        moment(paid.empty() ? std::nullopt : std::optional(*std::max_element(paid.begin(), paid.end()))),
        text(exportedStatus(HotelStore::status(r))),
        number(Kind::Number, double(store.days(r))),
        number(Kind::Amount, numberOrZero(store.rate(r))),
        number(Kind::Amount, total),
        number(Kind::Amount, total - remaining),
        number(Kind::Amount, remaining),
        document("receipt"),
        document("invoice"),
        text(exportedArrival(r)),
        text(exportedDeparture(r)),
    };
}

// Excel moments carry no time zone, so the local wall-clock parts are handed over as they are.
// Fractions of a second are dropped.
lxw_datetime excelMoment(LocalTimes &times, std::int64_t micros)
{
    const QDateTime local = times.at(micros);
    const QDate date = local.date();
    const QTime time = local.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), double(time.second())};
}

// Column widths in characters, from the longest text a column holds.
constexpr double momentWidth = 17;
constexpr double widestColumn = 60;

// Characters, counted in the UTF-8 text: every byte that does not continue a character.
double textWidth(const std::string &utf8)
{
    // Arabic letters take two bytes each in UTF-8, so counting bytes would make those columns
    // twice as wide as needed: a three-letter word is 6 bytes but counts as 3.
    return double(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (uchar(c) & 0xC0) != 0x80; }));
}

// Estimates the printed length from the magnitude: 1234567 has 7 digits and, when grouped, 2
// separators, giving 9, with one more for a minus sign. Zero is handled apart because its
// logarithm is not finite.
double numberWidth(double value, bool grouped)
{
    const double digits = value == 0 ? 1 : std::floor(std::log10(std::abs(value))) + 1;
    return digits + (grouped ? std::floor((digits - 1) / 3) : 0) + (value < 0 ? 1 : 0);
}

// Turns a libxlsxwriter error code into an exception, so a failed write stops the export instead
// of leaving a workbook with cells absent.
void check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(std::string("cannot write the workbook: ") + lxw_strerror(error));
}

struct WorkbookCloser {
    // Runs only when an exception leaves reservationsXlsx early, since the normal path releases
    // the pointer and closes the workbook itself. The close result is dropped here because another
    // error is already on its way to the caller.
    void operator()(lxw_workbook *workbook) const { workbook_close(workbook); }
};

struct MonthFigures {
    int begun = 0;
    int nightsPaid = 0;
    double revenue = 0;
};

}  // namespace

// Replaces each unit a workbook cannot carry with the _xHHHH_ form, copying the stretches between
// them unchanged. U+001F becomes "_x001F_".
QString workbookText(const QString &text)
{
    auto escaped = [](char16_t unit) { return QString::asprintf("_x%04X_", unsigned(unit)); };
    // A "_x0041_" typed as such would be read back as "A".
    auto looksEscaped = [&text](qsizetype i) {
        // The pattern is seven units long, so the last one, at i + 6, must still lie inside the
        // text.
        if (i + 6 >= text.size() || text[i] != u'_' || text[i + 1] != u'x' || text[i + 6] != u'_')
            return false;
        for (qsizetype k = i + 2; k < i + 6; ++k) {
            const char16_t c = text[k].unicode();
            if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
                return false;
        }
        return true;
    };
    QString out;
    qsizetype from = 0;  // text not yet copied to `out`
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // A proper surrogate pair is one valid character, so both halves are stepped over. A half
        // that reaches the test below is therefore unpaired and gets escaped.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        // Tab and line feed are kept as they are; a carriage return would be read back as a line
        // feed; the rest XML 1.0 cannot hold at all.
        const bool unfit = (unit < 0x20 && unit != u'\t' && unit != u'\n') || unit == 0xFFFE || unit == 0xFFFF ||
                           QChar::isSurrogate(unit);
        if (!unfit && !(unit == u'_' && looksEscaped(i)))
            continue;
        if (out.isEmpty())
            out.reserve(text.size() + 16);
        out += QStringView(text).mid(from, i - from);
        // For text that merely looks escaped, replacing the leading underscore is enough:
        // "_x0041_" becomes "_x005F_x0041_", which reads back as the typed text.
        out += escaped(unit);
        from = i + 1;
    }
    // Every replacement moves `from` to at least 1, so 0 means nothing was replaced and the text
    // can be returned as it is.
    if (from == 0)
        return text;
    out += QStringView(text).mid(from);
    return out;
}

// Prefers the cache location, then the local data location. When neither is known the result is
// empty, which reservationsXlsx refuses with an exception.
QString workbookFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("export"));
}

void clearWorkbookFolder(const QString &folder)
{
    ShareFolder(folder).clear();
}

QByteArray reservationsXlsx(const HotelStore &store, const QString &folder, const std::function<void(double)> &progress)
{
    // libxlsxwriter writes files only: the workbook and its working files go to a folder of this
    // program's alone, and the caller writes the bytes where they belong. A link in the folder's
    // place would send guests' data, and the permissions, somewhere else.
    if (folder.isEmpty() || QFileInfo(folder).isSymLink() || !QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw std::runtime_error("no folder for the workbook");
    // Made owner only before libxlsxwriter writes over it; removed when done.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("stays-XXXXXX.xlsx")));
    if (!file.open())
        throw std::runtime_error("no file for the workbook");
    // Closing leaves the file on disk under its unique name for libxlsxwriter to write to;
    // QTemporaryFile removes it when `file` goes out of scope. The workbook is declared later and
    // so is destroyed first, which closes it before the file is removed.
    file.close();
    const QByteArray path = QFile::encodeName(file.fileName());
    const QByteArray workFolder = QFile::encodeName(folder);
    lxw_workbook_options options{};
    // Rows go to disk as they are written, so 35 000 stays take little memory and time.
    options.constant_memory = LXW_TRUE;
    // The options take a plain pointer, so the encoded folder name is kept in a local that
    // outlives the workbook.
    options.tmpdir = const_cast<char *>(workFolder.constData());
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new_opt(path.constData(), &options));
    if (!workbook)
        throw std::runtime_error("cannot create the workbook");

    lxw_format *header = workbook_add_format(workbook.get());
    format_set_bold(header);
    lxw_format *momentFormat = workbook_add_format(workbook.get());
    format_set_num_format(momentFormat, "yyyy-mm-dd hh:mm");
    lxw_format *monthFormat = workbook_add_format(workbook.get());
    format_set_num_format(monthFormat, "yyyy-mm");
    lxw_format *amountFormat = workbook_add_format(workbook.get());
    format_set_num_format(amountFormat, "#,##0");

    // Right to left, with a bold header row that stays in view.
    auto titled = [&](lxw_worksheet *sheet, const std::vector<const char *> &titles) {
        worksheet_right_to_left(sheet);
        worksheet_freeze_panes(sheet, 1, 0);
        lxw_col_t col = 0;
        for (const char *title : titles)
            check(worksheet_write_string(sheet, 0, col++, title, header));
    };

    // Rows are made first: the column widths must be set before the first row is written.
    const RecordList &stays = store.reservations();
    std::vector<std::array<Cell, stayColumns.size()>> rows;
    rows.reserve(stays.size());
    std::array<double, stayColumns.size()> widths{};
    // Widths start from the titles, so a column with short or no values still fits its heading.
    for (std::size_t c = 0; c < stayColumns.size(); ++c)
        widths[c] = textWidth(stayColumns[c].title);
    std::map<int, MonthFigures> months;  // by year * 12 + month - 1
    LocalTimes times;
    auto monthOf = [&](std::int64_t micros) {
        const QDate date = times.at(micros).date();
        // Numbering months this way makes neighbours differ by 1 across years: December 2026 is
        // 2026 * 12 + 11 = 24323, and January 2027 is 24324.
        return date.year() * 12 + date.month() - 1;
    };
    for (const RecordPtr &stay : stays) {
        const std::vector<std::int64_t> paid = store.paidDayMoments(*stay);
        rows.push_back(stayRow(store, *stay, paid));
        const auto &row = rows.back();
        for (std::size_t c = 0; c < row.size(); ++c) {
            const Cell &cell = row[c];
            const double width = cell.kind == Kind::Text     ? textWidth(cell.text)
                                 : cell.kind == Kind::Moment ? momentWidth
                                                             : numberWidth(cell.number, cell.kind == Kind::Amount);
            widths[c] = std::max(widths[c], width);
        }
        // A stay counts as begun in the local month of its check-in; one without a readable
        // check-in is counted in no month, though its paid days still are.
        if (const auto &checkin = row[checkinColumn].moment)
            ++months[monthOf(*checkin)].begun;
        const double rate = row[rateColumn].number;
        // Each paid day is credited to the month of its own moment at the stay's daily rate, so
        // one stay can add to several months. Three paid days at 50 with one in the next month
        // give 100 and 50.
        for (const std::int64_t when : paid) {
            MonthFigures &month = months[monthOf(when)];
            ++month.nightsPaid;
            month.revenue += rate;
        }
    }

    lxw_worksheet *sheet = workbook_add_worksheet(workbook.get(), "الحجوزات");
    if (!sheet)
        throw std::runtime_error("cannot add the stays sheet");
    for (std::size_t c = 0; c < stayColumns.size(); ++c) {
        lxw_format *format = stayColumns[c].kind == Kind::Moment ? momentFormat
                             : stayColumns[c].kind == Kind::Amount ? amountFormat
                                                                   : nullptr;
        // Two characters are added for breathing room and the sum is capped: a moment column is at
        // least 19 wide, while a 100-character name gets 60.
        check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::min(widths[c] + 2, widestColumn), format));
    }
    std::vector<const char *> titles;
    for (const Column &column : stayColumns)
        titles.push_back(column.title);
    titled(sheet, titles);
    // The range runs from the header to the last stay; row 0 is the header, so the number of stays
    // is also the last row's index.
    worksheet_autofilter(sheet, 0, 0, lxw_row_t(rows.size()), lxw_col_t(stayColumns.size() - 1));
    // With constant_memory a row is flushed once a later one is begun, so cells must be written
    // row by row from the top, after the header.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto row = lxw_row_t(i + 1);
        for (std::size_t c = 0; c < rows[i].size(); ++c) {
            const Cell &cell = rows[i][c];
            // Also guards the Moment case below, which dereferences the optional without a test.
            if (cell.empty)
                continue;
            const auto col = lxw_col_t(c);
            switch (cell.kind) {
            case Kind::Text:
                // A string cell, never a formula, whatever it starts with.
                check(worksheet_write_string(sheet, row, col, cell.text.c_str(), nullptr));
                break;
            case Kind::Number:
                check(worksheet_write_number(sheet, row, col, cell.number, nullptr));
                break;
            case Kind::Amount:
                check(worksheet_write_number(sheet, row, col, cell.number, amountFormat));
                break;
            case Kind::Moment: {
                lxw_datetime when = excelMoment(times, *cell.moment);
                check(worksheet_write_datetime(sheet, row, col, &when, momentFormat));
                break;
            }
            }
        }
        // Writing rows accounts for the first nine tenths: after 2000 of 4000 rows the share is
        // 0.45. The full 1.0 is reported only once the finished file has been read back.
        if (progress && (i + 1) % 2000 == 0)
            progress(0.9 * double(i + 1) / double(rows.size()));
    }

    lxw_worksheet *monthSheet = workbook_add_worksheet(workbook.get(), "الأشهر");
    if (!monthSheet)
        throw std::runtime_error("cannot add the months sheet");
    check(worksheet_set_column(monthSheet, 0, 0, 10, monthFormat));
    check(worksheet_set_column(monthSheet, 1, 2, 20, nullptr));
    check(worksheet_set_column(monthSheet, 3, 3, 20, amountFormat));
    titled(monthSheet, {"الشهر", "الإقامات التي بدأت", "الليالي المدفوعة", "الإيراد المدفوع"});
    // Without any month there is no first or last entry to read, and the sheet keeps just its
    // header.
    if (!months.empty()) {
        lxw_row_t row = 1;
        for (int month = months.begin()->first; month <= months.rbegin()->first; ++month, ++row) {
            // Months between the first and last with no activity get a row of zeros, so the sheet
            // has no gaps. The lookup avoids operator[], which would insert entries into the map
            // while it is being walked.
            const MonthFigures figures = months.count(month) ? months.at(month) : MonthFigures{};
            // Undoes the month numbering: 24323 / 12 = 2026 and 24323 % 12 + 1 = 12. The first day
            // of the month stands for it, and the format shows only year and month.
            lxw_datetime first{month / 12, month % 12 + 1, 1, 0, 0, 0};
            check(worksheet_write_datetime(monthSheet, row, 0, &first, monthFormat));
            check(worksheet_write_number(monthSheet, row, 1, figures.begun, nullptr));
            check(worksheet_write_number(monthSheet, row, 2, figures.nightsPaid, nullptr));
            check(worksheet_write_number(monthSheet, row, 3, figures.revenue, amountFormat));
        }
    }

    // The file is assembled on closing, so this result decides whether the export worked and must
    // come before the read below. The pointer is released first, otherwise the deleter would close
    // the workbook a second time.
    check(workbook_close(workbook.release()));
    QFile written(QFile::decodeName(path));
    if (!written.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the workbook back");
    QByteArray bytes = written.readAll();
    if (progress)
        progress(1.0);
    return bytes;
}

}  // namespace rivanta
