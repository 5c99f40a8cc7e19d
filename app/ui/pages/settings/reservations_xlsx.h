#pragma once

// The stays as an Excel workbook, for the people who open them in a spreadsheet: every cell keeps
// its type (identity and phone numbers stay text, dates are dates, amounts are numbers, and no
// text is ever read as a formula), right to left, with a sheet of monthly sums. The CSV export
// stays for programs.

#include <QByteArray>

#include <functional>

namespace rivanta {

class HotelStore;

// The workbook's bytes. Sheet "الحجوزات" holds one row a stay, oldest first; sheet "الأشهر" one row
// a calendar month from the first to the last with activity: stays begun, nights paid and the
// revenue paid, each paid day counted in the month its revenue falls in on the dashboard.
// `progress` gets the share done (0 to 1) now and then. Throws std::runtime_error when the
// workbook cannot be written.
QByteArray reservationsXlsx(const HotelStore &store, const std::function<void(double)> &progress = {});

}  // namespace rivanta
