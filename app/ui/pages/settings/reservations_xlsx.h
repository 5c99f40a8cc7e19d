#pragma once

// The stays as an Excel workbook, for the people who open them in a spreadsheet: every cell keeps
// its type (identity and phone numbers stay text, dates are dates, amounts are numbers, and no
// text is ever read as a formula), right to left, with a sheet of monthly sums. The CSV export
// stays for programs.

#include <QByteArray>
#include <QString>

#include <functional>

namespace rivanta {

class HotelStore;

// The workbook's bytes. Sheet "الحجوزات" holds one row a stay, oldest first; sheet "الأشهر" one row
// a calendar month from the first to the last with activity: stays begun, nights paid and the
// revenue paid, each paid day counted in the month its revenue falls in on the dashboard.
// `progress` gets the share done (0 to 1) now and then. The workbook is built in `folder` (made
// owner only), which it leaves as it found it. Throws std::runtime_error when the workbook cannot
// be written.
QByteArray reservationsXlsx(const HotelStore &store, const QString &folder,
                            const std::function<void(double)> &progress = {});

// Where workbooks are built: "export" in the application's cache folder (or in its local data
// folder when there is no cache), never the system's shared temporary folder.
QString workbookFolder();
// Removes what an export killed while it ran left in `folder`; called at start.
void clearWorkbookFolder(const QString &folder);

// A cell's text as the sheet's XML can hold it, whole: each character XML 1.0 cannot carry (NUL
// and the other control characters but tab and line feed, U+FFFE, U+FFFF, a lone surrogate) in
// Excel's own escape "_xHHHH_", which spreadsheets read back as the character, and the "_" of a
// typed "_xHHHH_" as "_x005F_" so that it reads back as typed.
QString workbookText(const QString &text);

}  // namespace rivanta
