#pragma once

// Qt's file and print dialogs as every caller shows them: the program's Save As and Open dialogs,
// the host's Save As for a document, and the print dialog. The desktop's own file dialog is used
// when it offers one (a platform theme or the desktop portal), Qt's otherwise.

#include <QDialog>
#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWindow;

namespace rivanta {

// A dialog in `mode`: a save takes any name and asks before replacing one. `filters` are offered with the first chosen. No
// folder is set: callers that want one set it.
void prepareFileDialog(QFileDialog &dialog, QFileDialog::AcceptMode mode, const QStringList &filters = {});

// Runs a widget dialog modal over `owner` (the window with the focus when null), the window's back
// keys going to the dialog rather than to the page under it. Returns the dialog's result.
int execOverWindow(QDialog &dialog, QWindow *owner = nullptr);

// What a save writes for the name chosen, with the suffix the caller gives it.
using WrittenName = std::function<QString(const QString &chosen)>;

// Shows the dialog modal over `owner` and returns the file chosen, or nothing when the user
// cancelled. A save returns the name it writes: `writtenName` of the name chosen, by default the
// chosen name with the dialog's default suffix when it has none.
std::optional<QString> runFileDialog(QFileDialog &dialog, QWindow *owner = nullptr, const WrittenName &writtenName = {});

// Whether the desktop's dialog stands in for Qt's.
bool usesDesktopDialog(const QFileDialog &dialog);

using AskReplace = std::function<bool(const QString &file)>;

// For a name the desktop's dialog asked about as typed: the file written, or nothing when it is a
// different file that exists and `askReplace` says not to replace it.
std::optional<QString> confirmWrittenName(const QString &chosen, const QString &written, const AskReplace &askReplace);

}  // namespace rivanta
