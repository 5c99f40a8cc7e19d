// The Save As dialog as the user meets it, driven offscreen.

#include "save_pdf.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace rivanta {
namespace {

// Runs `act` once on the first modal widget of kind T that shows up, from inside its event loop.
template <typename T> void whenModal(std::function<void(T *)> act)
{
    // The timer has no parent, so it must delete itself. It polls every 20 ms because the dialog
    // does not exist yet when this is called: arm it first, then make the blocking call whose
    // event loop will run it.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        // Only the topmost modal widget is looked at. One of another kind casts to null, and the
        // timer keeps polling.
        auto *widget = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!widget)
            return;
        // Stopped before acting, because the action may open another dialog whose event loop would
        // run this timer too. deleteLater waits until control is back in the present loop, so the
        // running lambda and its captures outlive such a nested dialog.
        timer->stop();
        timer->deleteLater();
        act(widget);
    });
    timer->start();
}

// What the dialog's Save button does.
void pressSave(QFileDialog *dialog)
{
    // QFileDialog's own accept() is protected while QDialog's is public. The call is virtual, so
    // it still runs the file dialog's checks for suffix and overwriting.
    static_cast<QDialog *>(dialog)->accept();
}

// A full path may be typed, which makes the result independent of the folder the dialog opened in.
void typeName(QFileDialog *dialog, const QString &name)
{
    // The object name belongs to Qt's own widget dialog, so a native dialog would have no such
    // child.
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
        // The timer repeats, so a second dialog hidden under the first is closed on the next tick.
        // Closing lets the blocked call return, and the test fails instead of hanging.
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
#ifdef Q_OS_LINUX
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
#endif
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
            // Has to be armed before pressSave, which does not return until the question has been
            // answered.
            whenModal<QMessageBox>([&](QMessageBox *box) {
                question = box->text();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            pressSave(dialog);
            // "No" brings the user back to the file dialog and "Yes" closes it. In the first case
            // it has to be rejected here, or chooseSaveFile would go on waiting.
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

}  // namespace
}  // namespace rivanta
