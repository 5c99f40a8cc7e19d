#pragma once

// The host's side of the document channel: the Save As dialog and the file it writes.

#include "common/atomic_file.h"
#include "documents/method_channel.h"
#include "documents/pdf_file_name.h"

#include <QString>
#include <QVariant>

#include <optional>

class QFileDialog;
class QWindow;

namespace rivanta {

class FileChooser {
public:
    virtual ~FileChooser();
    // The path the user chose for a new file, or nothing when they cancelled.
    virtual std::optional<QString> chooseSaveFile(const QString &suggestedName) = 0;
};

// The toolkit's Save As dialog, modal over the main window.
class QtFileChooser : public FileChooser {
public:
    explicit QtFileChooser(QWindow *mainWindow = nullptr);
    std::optional<QString> chooseSaveFile(const QString &suggestedName) override;

private:
    QWindow *m_mainWindow;
};

// Filters, default suffix, overwrite question and the suggested name, as every save shows them.
void prepareSaveDialog(QFileDialog &dialog, const QString &suggestedName);

// One call on the document channel: "savePdf" with {"fileName": text, "bytes": byte array}. Replies
// with the written path, null when the user cancelled, or an INVALID_ARGUMENTS / SAVE_FAILED error.
// The file is replaced in one step, so a failed write leaves an existing file as it was. `openFile`
// opens the device the file is written through; tests hand in one whose writes fail.
MethodReply handleSavePdf(const QString &method, const QVariant &arguments, FileChooser &chooser);
MethodReply handleSavePdf(const QString &method, const QVariant &arguments, FileChooser &chooser,
                          const SaveFileFactory &openFile);

// Answers "savePdf" on the documents channel; `chooser` must outlive the registration.
void registerSavePdfChannel(FileChooser &chooser);

}  // namespace rivanta
