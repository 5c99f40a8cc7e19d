/*
 * Puts one question at a time on screen, runs its action when the user accepts, and shows the
 * outcome as a toast. ask() stores the texts and the action and opens the DialogState, whose
 * future tells the caller that the dialog has closed. accept() starts the action, and its
 * continuations close the dialog or clear the busy state. Since the dialog can close or change
 * meanwhile, they compare m_serial first.
 */
#include "confirm_service.h"

#include "common/futures.h"
#include "store/store_error.h"
#include "ui/shared/toast_service.h"

#include <QPointer>

namespace rivanta {

ConfirmService::ConfirmService(ToastService &toast, QObject *parent) : QObject(parent), m_toast(toast)
{
    connect(&m_dialog, &DialogState::dismissed, this, &ConfirmService::cancel);
}

QFuture<void> ConfirmService::ask(const QString &message, const QString &success, const QString &title,
                                  std::function<QFuture<void>()> run, const QString &actionLabel,
                                  const QString &icon)
{
    if (m_dialog.isOpen())
        close();
    m_asked = {message, success, title, actionLabel, icon, std::move(run)};
    ++m_serial;
    m_busy = false;
    emit changed();
    return m_dialog.open();
}

void ConfirmService::close()
{
    if (!m_dialog.isOpen())
        return;
    // Cleared before finish(), because the opener's continuation may ask a new question, which
    // must not be wiped afterwards.
    m_asked = {};
    m_busy = false;
    emit changed();
    m_dialog.finish();
}

// Cancelling while the action runs does not stop it; its toast still appears.
void ConfirmService::cancel() { close(); }

void ConfirmService::accept()
{
    if (!m_dialog.isOpen() || m_busy)
        return;
    m_busy = true;
    emit changed();
    // If question 3 is replaced by question 4 while its action runs, 3 no longer equals m_serial
    // and question 4 stays open.
    const int asked = m_serial;
    QPointer<ConfirmService> self(this);
    QFuture<void> change = startOperation(m_asked.run);
    // The dialog may have been closed (or replaced) while the action ran.
    auto stillAsked = [self, asked] { return self->m_dialog.isOpen() && self->m_serial == asked; };
    auto failedWith = [self, stillAsked](const QString &message) {
        if (!self)
            return;
        self->m_toast.show(message);
        if (stillAsked()) {
            self->m_busy = false;
            emit self->changed();
        }
    };
    change
        .then([self, stillAsked, success = m_asked.success] {
            if (!self)
                return;
            if (stillAsked())
                self->close();
            self->m_toast.show(success);
        })
        // Deleted in memory, only not stored: the row is gone, so the question is over.
        .onFailed([self, stillAsked](const WriteError &error) {
            if (!self)
                return;
            if (stillAsked())
                self->close();
            self->m_toast.show(error.message());
        })
        .onFailed([failedWith](const StoreError &error) { failedWith(error.message()); })
        .onFailed([failedWith] { failedWith(QStringLiteral("تعذر تنفيذ الحذف")); });
}

}  // namespace rivanta
