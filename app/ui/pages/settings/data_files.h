#pragma once

// The hotel's data as files: a backup of the whole document, reading one back with the load rules,
// and the stays as a spreadsheet (CSV).

#include "store/hotel_store.h"
#include "store/memory_preferences.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWindow;

namespace rivanta {

// The desktop's Save As and Open dialogs; tests hand in their own.
class DataFileDialogs {
public:
    virtual ~DataFileDialogs();
    // `filter` like "ملفات JSON (*.json)", `suffix` appended when the name has none.
    virtual std::optional<QString> chooseSaveFile(const QString &suggestedName, const QString &filter,
                                                  const QString &suffix) = 0;
    virtual std::optional<QString> chooseOpenFile(const QString &filter) = 0;
};

// Qt's dialogs, modal over the window that has the focus.
class QtDataFileDialogs : public DataFileDialogs {
public:
    std::optional<QString> chooseSaveFile(const QString &suggestedName, const QString &filter,
                                          const QString &suffix) override;
    std::optional<QString> chooseOpenFile(const QString &filter) override;
};

// A store of its own, filled from another (copyDataOf) or from a file (readBackup), for work off
// the interface thread and for data not yet taken over.
struct DetachedStore {
    explicit DetachedStore(const Clock &clock, std::map<std::string, std::string> values = {})
        : preferences(std::move(values)), store(preferences, clock)
    {
    }
    MemoryPreferences preferences;
    HotelStore store;
};

// Reads a backup with the start-up load rules (migration and repair included). Throws LoadError
// when the file cannot be read as the hotel's data; `path` is only read.
std::unique_ptr<DetachedStore> readBackup(const QString &path, const Clock &clock);

// "Rivanta-backup-2026-12-15.json" for that day.
QString backupFileName(QDate day);
QString exportFileName(QDate day);

// Text a spreadsheet would read as a formula is kept as text with an apostrophe: before a first
// =, +, -, @, tab or carriage return, and before any of =, +, -, @ that follows a comma,
// semicolon, tab or line break (a cell starts there when the file is split another way).
QString spreadsheetText(const QString &value);

// The stays, oldest first, as CSV in UTF-8 with a byte-order mark and CRLF line ends. `progress`
// gets the share done (0 to 1) now and then.
QByteArray reservationsCsv(const HotelStore &store, const std::function<void(double)> &progress = {});

}  // namespace rivanta
