// The Save As dialog as the user meets it, driven offscreen.

#include "save_pdf.h"
#include "ui/shared/file_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace rivanta {
namespace {

// Runs `act` once on the first modal widget of kind T that shows up, from inside its event loop.
template <typename T> void whenModal(std::function<void(T *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        auto *widget = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!widget)
            return;
        timer->stop();
        timer->deleteLater();
        act(widget);
    });
    timer->start();
}

// What the dialog's Save button does.
void pressSave(QFileDialog *dialog)
{
    static_cast<QDialog *>(dialog)->accept();
}

void typeName(QFileDialog *dialog, const QString &name)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
}

class SaveDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A dialog nobody answers would hang the suite.
        m_guard.setInterval(20000);
        QObject::connect(&m_guard, &QTimer::timeout, [] {
            if (QWidget *widget = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a dialog was left open";
                widget->close();
            }
        });
        m_guard.start();
    }

    QTemporaryDir dir;
    QtFileChooser chooser;

private:
    QTimer m_guard;
};

TEST_F(SaveDialog, OffersPdfFirstAddsTheSuffixAndAsksBeforeReplacing)
{
    QFileDialog dialog;
    prepareSaveDialog(dialog, QStringLiteral("Rivanta-Guest-Checkin-R-2026-00001.pdf"));

    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.nameFilters(),
              (QStringList{QStringLiteral("ملفات PDF (*.pdf)"), QStringLiteral("كل الملفات (*)")}));
    EXPECT_EQ(dialog.selectedNameFilter(), QStringLiteral("ملفات PDF (*.pdf)"));
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("pdf"));
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    // The desktop's own dialog when it offers one; none here, so Qt's.
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_FALSE(usesDesktopDialog(dialog));
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("Rivanta-Guest-Checkin-R-2026-00001.pdf"));
}

TEST_F(SaveDialog, ANameTypedWithoutSuffixIsSavedAsPdf)
{
    whenModal<QFileDialog>([this](QFileDialog *dialog) {
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        typeName(dialog, dir.filePath(QStringLiteral("نزيل")));
        pressSave(dialog);
    });
    EXPECT_EQ(chooser.chooseSaveFile(QStringLiteral("a.pdf")), dir.filePath(QStringLiteral("نزيل.pdf")));
}

TEST_F(SaveDialog, CancellingChoosesNothing)
{
    whenModal<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(chooser.chooseSaveFile(QStringLiteral("a.pdf")), std::nullopt);
}

// The question names the file with the suffix the dialog appends, not only the typed name.
TEST_F(SaveDialog, ReplacingAnExistingFileIsAskedFirst)
{
    const QString existing = dir.filePath(QStringLiteral("receipt.pdf"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        QString question;
        bool stayedOpen = false;
        whenModal<QFileDialog>([&](QFileDialog *dialog) {
            typeName(dialog, dir.filePath(QStringLiteral("receipt")));
            whenModal<QMessageBox>([&](QMessageBox *box) {
                question = box->text();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            pressSave(dialog);
            stayedOpen = dialog->isVisible();
            if (stayedOpen)
                dialog->reject();
        });

        const std::optional<QString> chosen = chooser.chooseSaveFile(QStringLiteral("a.pdf"));

        EXPECT_TRUE(question.contains(QStringLiteral("receipt.pdf"))) << question.toStdString();
        EXPECT_EQ(stayedOpen, !replace);
        EXPECT_EQ(chosen, replace ? std::optional<QString>(existing) : std::nullopt);
    }
}

// The desktop's dialog asks only about the name as typed; the name with the suffix added is asked
// about afterwards, once, and only when it is another file that exists.
TEST_F(SaveDialog, TheNameWithTheAddedSuffixIsAskedAboutAfterTheDesktopsDialog)
{
    const QString existing = dir.filePath(QStringLiteral("receipt.pdf"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString typed = dir.filePath(QStringLiteral("receipt"));
    const QString fresh = dir.filePath(QStringLiteral("new.pdf"));

    struct Case {
        const char *what;
        QString chosen, written;
        bool replace;
        std::optional<QString> result;
        QStringList asked;
    };
    const Case cases[] = {
        {"suffix added, file exists, replaced", typed, existing, true, existing, {existing}},
        {"suffix added, file exists, kept", typed, existing, false, std::nullopt, {existing}},
        {"typed whole: the desktop asked", existing, existing, false, existing, {}},
        {"suffix added, no such file", dir.filePath(QStringLiteral("new")), fresh, false, fresh, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList asked;
        const auto result = confirmWrittenName(c.chosen, c.written, [&](const QString &file) {
            asked.append(file);
            return c.replace;
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(asked, c.asked);
    }
}

// The one setup every file dialog of the program shares: the settings page's Save As, Open and
// folder dialogs and the host's Save As. Filters come with the first chosen; no folder is chosen
// for the caller (the host's Save As opens where the system puts it).
TEST(FileDialogSetup, ModeAndFiltersButNoFolder)
{
    const QString pdf = QStringLiteral("ملفات PDF (*.pdf)"), all = QStringLiteral("كل الملفات (*)");
    const struct {
        QFileDialog::AcceptMode mode;
        QStringList filters;
    } cases[] = {
        {QFileDialog::AcceptSave, {pdf, all}},
        {QFileDialog::AcceptOpen, {all, pdf}},
        {QFileDialog::AcceptOpen, {}},
    };
    const QString defaultFolder = QFileDialog().directory().absolutePath();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filters.join(u' ').toStdString());
        QFileDialog dialog;
        prepareFileDialog(dialog, c.mode, c.filters);
        EXPECT_EQ(dialog.acceptMode(), c.mode);
        if (!c.filters.isEmpty()) {
            EXPECT_EQ(dialog.nameFilters(), c.filters);
            EXPECT_EQ(dialog.selectedNameFilter(), c.filters.first());
        }
        // The desktop's own dialog when it offers one.
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog.directory().absolutePath(), defaultFolder);
    }
}

// The program's back keys are application shortcuts of its Quick window. While a file dialog runs
// they act in the dialog (Escape closes it, Alt+Left goes back a folder) and go back nowhere else.
TEST_F(SaveDialog, BackKeysStayInTheDialog)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        Window {
            property int backs: 0
            Shortcut {
                sequences: ["Esc", "Alt+Left"]
                context: Qt.ApplicationShortcut
                onActivated: backs++
            }
        })",
                      QUrl());
    const std::unique_ptr<QObject> window(component.create());
    ASSERT_TRUE(window) << component.errorString().toStdString();
    QTest::keyClick(qobject_cast<QWindow *>(window.get()), Qt::Key_Escape);
    ASSERT_EQ(window->property("backs").toInt(), 1);  // the shortcut works outside a dialog

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_Left, Qt::AltModifier}};
    for (const auto &k : keys) {
        whenModal<QFileDialog>([&](QFileDialog *dialog) {
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, k.key, k.modifiers);
            if (dialog->isVisible())
                dialog->reject();
        });
        EXPECT_EQ(chooser.chooseSaveFile(QStringLiteral("a.pdf")), std::nullopt);
    }
    EXPECT_EQ(window->property("backs").toInt(), 1);
}

}  // namespace
}  // namespace rivanta
