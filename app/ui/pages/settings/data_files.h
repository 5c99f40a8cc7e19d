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

// A type a Save As offers: its name filter, like "Excel (*.xlsx)", and its suffix.
struct FileType {
    QString filter;
    QString suffix;
};

// A file chosen to save, and which of the offered types it is written in.
struct TypedFile {
    QString path;
    qsizetype type = 0;
};

// What a Save As answer means: a name ending in one of the types' suffixes is of that type; any
// other name is of the type chosen in the dialog and gets its suffix.
TypedFile typedFile(const QString &path, qsizetype chosenType, const QList<FileType> &types);

// The desktop's Save As and Open dialogs; tests hand in their own.
class DataFileDialogs {
public:
    virtual ~DataFileDialogs();
    // `filter` like "ملفات JSON (*.json)", `suffix` appended when the name has none.
    virtual std::optional<QString> chooseSaveFile(const QString &suggestedName, const QString &filter,
                                                  const QString &suffix) = 0;
    // Opens in `folder` when it exists, else in the user's documents.
    virtual std::optional<QString> chooseOpenFile(const QString &filter, const QString &folder = {}) = 0;
    virtual std::optional<QString> chooseFolder(const QString &current) = 0;
    // A Save As offering `types`, the first one chosen, for `baseName` with its suffix. Dialogs
    // that offer a single type give the last (the plainest) one.
    virtual std::optional<TypedFile> chooseTypedSaveFile(const QString &baseName, const QList<FileType> &types);
};

// Qt's dialogs, modal over the window that has the focus.
class QtDataFileDialogs : public DataFileDialogs {
public:
    std::optional<QString> chooseSaveFile(const QString &suggestedName, const QString &filter,
                                          const QString &suffix) override;
    std::optional<QString> chooseOpenFile(const QString &filter, const QString &folder = {}) override;
    std::optional<QString> chooseFolder(const QString &current) override;
    std::optional<TypedFile> chooseTypedSaveFile(const QString &baseName, const QList<FileType> &types) override;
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
// "Rivanta-reservations-2026-12-15", the type's suffix to follow.
QString exportBaseName(QDate day);

// Text a spreadsheet would read as a formula is kept as text with an apostrophe: before a first
// =, +, -, @, tab or carriage return, and before any of =, +, -, @ that follows a comma,
// semicolon, tab or line break (a cell starts there when the file is split another way).
QString spreadsheetText(const QString &value);

// The stays, oldest first, as CSV in UTF-8 with a byte-order mark and CRLF line ends. `progress`
// gets the share done (0 to 1) now and then.
QByteArray reservationsCsv(const HotelStore &store, const std::function<void(double)> &progress = {});

}  // namespace rivanta
