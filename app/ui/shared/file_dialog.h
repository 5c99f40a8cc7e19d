#pragma once

// Qt's file dialogs as every caller shows them: the program's Save As and Open dialogs and the
// host's Save As for a document.

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <optional>

class QWindow;

namespace rivanta {

// Qt's own dialog where the desktop's might not ask before replacing a file, in `mode`: a save
// takes any name and asks before replacing one. `filters` are offered with the first chosen. No
// folder is set: callers that want one set it.
void prepareFileDialog(QFileDialog &dialog, QFileDialog::AcceptMode mode, const QStringList &filters = {});

// Shows the dialog modal over `owner` (the window with the focus when null) and returns the file
// chosen, or nothing when the user cancelled.
std::optional<QString> runFileDialog(QFileDialog &dialog, QWindow *owner = nullptr);

}  // namespace rivanta
