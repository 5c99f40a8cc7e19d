#include "file_dialog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

namespace rivanta {

namespace {

// The window's back keys (Escape, Alt+Left) are shortcuts of the whole application: while a dialog
// runs they would also go back a page, destroying the page whose button is waiting for the dialog.
// Claimed for the dialog, they close it or move back among its folders, and nothing else.
class DialogKeepsBackKeys : public QObject {
public:
    explicit DialogKeepsBackKeys(QWidget &dialog) : m_dialog(dialog)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~DialogKeepsBackKeys() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const auto *widget = static_cast<QWidget *>(watched);
            const bool back =
                key->key() == Qt::Key_Escape || (key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier);
            if (back && (widget == &m_dialog || m_dialog.isAncestorOf(widget))) {
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget &m_dialog;
};

}  // namespace

void prepareFileDialog(QFileDialog &dialog, QFileDialog::AcceptMode mode, const QStringList &filters)
{
    // Options first: the toolkit picks its own or the native dialog from them.
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    // Qt's own dialog asks before replacing a file also when the suffix was appended for the user;
    // the desktop portals do not promise that.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
#endif
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptSave) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    if (filters.isEmpty())
        return;
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
}

std::optional<QString> runFileDialog(QFileDialog &dialog, QWindow *owner)
{
    const DialogKeepsBackKeys keepBackKeys(dialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!owner)
        owner = QGuiApplication::focusWindow();
    if (owner) {
        // The main window is a Quick window, not a widget: the dialog's window is tied to it.
        dialog.winId();
        if (QWindow *handle = dialog.windowHandle())
            handle->setTransientParent(owner);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}

}  // namespace rivanta
