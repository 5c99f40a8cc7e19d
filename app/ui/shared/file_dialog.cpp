#include "file_dialog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QSplitter>
#include <QTreeView>
#include <QMessageBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>

namespace rivanta {

namespace {

// The window's back keys (Escape, Alt+Left) are shortcuts of the whole application: while a dialog
// runs they would also go back a page, destroying the page whose button is waiting for the dialog.
// Claimed for the dialog and the pop-ups it opens (a drop-down's list is a window of its own),
// they close it or move back among its folders, and nothing else; no shortcut of the Quick
// window fires while it runs.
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
            const bool back =
                key->key() == Qt::Key_Escape || (key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier);
            if (back && ofDialog(static_cast<QWidget *>(watched))) {
                event->accept();
                return true;
            }
        }
        if (event->type() == QEvent::Shortcut && ofQuickWindow(watched))
            return true;
        return QObject::eventFilter(watched, event);
    }

    // A shortcut of the Quick window: it belongs to one of its items (named, not linked: the
    // host's dialogs come without Qt Quick).
    static bool ofQuickWindow(const QObject *object)
    {
        for (; object; object = object->parent())
            if (object->inherits("QQuickItem"))
                return true;
        return false;
    }

    // The dialog, a widget in it, or one in a pop-up window a widget of it opened.
    bool ofDialog(const QWidget *widget) const
    {
        for (; widget; widget = widget->parentWidget())
            if (widget == &m_dialog)
                return true;
        return false;
    }

private:
    QWidget &m_dialog;
};

// Qt's own question and its translation, as its dialog asks it.
bool askToReplace(const QString &file, QWindow *owner)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("QFileDialog", "Save As"),
                    QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                        .arg(QFileInfo(file).fileName()),
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    return execOverWindow(box, owner) == QMessageBox::Yes;
}

// Qt's own dialog lists sizes, types and dates as the system's locale writes them ("0 bytes", "PDF
// document", "4 Jan 2027"), English where the desktop is not Arabic. Here they read in Arabic, with
// the digits the program writes everywhere, and the date in numbers, short enough for its column.
class ArabicFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    static QString dateText(const QDateTime &when) { return when.toString(QStringLiteral("yyyy/MM/dd  HH:mm")); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!files || role != Qt::DisplayRole || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        switch (index.column()) {
        case 1:
            return info.isDir() ? QString() : sizeText(info.size());
        case 2:
            if (info.isDir())
                return QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms");
            return info.suffix().isEmpty() ? QCoreApplication::translate("QAbstractFileIconProvider", "File")
                                           : QStringLiteral("ملف ") + info.suffix().toUpper();
        default:
            return dateText(info.lastModified());
        }
    }

private:
    static QString sizeText(qint64 bytes)
    {
        static const char16_t *const units[] = {u"بايت", u"ك.ب", u"م.ب", u"ج.ب", u"ت.ب"};
        double size = double(bytes);
        int unit = 0;
        for (; size >= 1024 && unit < 4; ++unit)
            size /= 1024;
        const QString number = unit == 0 ? QString::number(bytes) : QString::number(size, 'f', size < 10 ? 1 : 0);
        return number + u' ' + QString::fromUtf16(units[unit]);
    }
};

// Qt's own dialog (no desktop dialog stands in): its columns in Arabic, each as wide as its texts.
void fitOwnDialog(QFileDialog &dialog)
{
    if (!dynamic_cast<ArabicFileColumns *>(dialog.proxyModel()))
        dialog.setProxyModel(new ArabicFileColumns(&dialog));
    auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!tree)
        return;
    const QFontMetrics metrics(tree->font());
    // An item's text has the style's margins either side and room for the sort arrow over it.
    const int margins = 2 * tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 24;
    const QString widest[] = {QStringLiteral("1023.0 ك.ب"), QStringLiteral("ملف XLSX"),
                              ArabicFileColumns::dateText(QDateTime(QDate(2000, 12, 28), QTime(20, 58)))};
    QHeaderView *header = tree->header();
    // The name takes what the other columns leave, so none runs out of the view.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column <= 3; ++column) {
        const int text = std::max(metrics.horizontalAdvance(widest[column - 1]),
                                  header->sectionSizeHint(column));
        header->resizeSection(column, std::max(header->sectionSize(column), text + margins));
    }
    // Qt's first size (about 600 wide) leaves the name too little beside them, and its list of
    // places cuts a folder's name at 90.
    dialog.resize(std::max(dialog.width(), 780), std::max(dialog.height(), 480));
    if (auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter")); splitter && splitter->count() == 2) {
        QList<int> sizes = splitter->sizes();
        const int places = std::max(sizes[0], 170);
        splitter->setSizes({places, std::max(sizes[1] - (places - sizes[0]), 300)});
    }
}

}  // namespace

void prepareFileDialog(QFileDialog &dialog, QFileDialog::AcceptMode mode, const QStringList &filters)
{
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptSave) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    if (!usesDesktopDialog(dialog))
        fitOwnDialog(dialog);
    if (filters.isEmpty())
        return;
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
}

int execOverWindow(QDialog &dialog, QWindow *owner)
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
    const int result = dialog.exec();
    // The window manager need not give the keyboard back to the main window after a dialog
    // over a dialog (the replace question): without it, keys after saving went nowhere.
    if (owner)
        owner->requestActivate();
    return result;
}

bool usesDesktopDialog(const QFileDialog &dialog)
{
    // Qt builds its own dialog's widgets when it is made, and none when the desktop's is shown instead.
    return dialog.findChild<QWidget *>() == nullptr;
}

std::optional<QString> confirmWrittenName(const QString &chosen, const QString &written, const AskReplace &askReplace)
{
    if (written != chosen && QFileInfo::exists(written) && !askReplace(written))
        return std::nullopt;
    return written;
}

std::optional<QString> runFileDialog(QFileDialog &dialog, QWindow *owner, const WrittenName &writtenName)
{
    // The desktop's own dialog asks about replacing the name as typed, not the one the suffix is
    // added to: that question is asked here.
    const bool askHere = dialog.acceptMode() == QFileDialog::AcceptSave && usesDesktopDialog(dialog);
    const QString suffix = dialog.defaultSuffix();
    const WrittenName written = writtenName ? writtenName : [suffix](const QString &chosen) {
        return suffix.isEmpty() || !QFileInfo(chosen).suffix().isEmpty() ? chosen : chosen + u'.' + suffix;
    };
    if (askHere)
        dialog.setDefaultSuffix({});
    for (;;) {
        if (execOverWindow(dialog, owner) != QDialog::Accepted)
            return std::nullopt;
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty() || files.first().isEmpty())
            return std::nullopt;
        if (!askHere)
            return files.first();
        if (auto path = confirmWrittenName(files.first(), written(files.first()), [&](const QString &file) {
                return askToReplace(file, owner);
            }))
            return path;
        // Not replaced: back to the dialog with the name as it was typed.
        dialog.setDirectory(QFileInfo(files.first()).absolutePath());
        dialog.selectFile(QFileInfo(files.first()).fileName());
    }
}

}  // namespace rivanta
