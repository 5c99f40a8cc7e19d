/*
 * Carries one data-entry dialog from opening to outcome. open() puts the caller's texts and save
 * operation into a Session and returns the future of m_dialog.open(); submit() starts the save and
 * routes its result to the error line or a toast; close() hides the dialog and leaves release() to
 * a timer. The timer and the save's continuations hold their own pointer to the Session, and
 * comparing it with m_session tells them whether a later open() has replaced it.
 */
#include "form_dialog.h"

#include "store/store_error.h"
#include "common/futures.h"
#include "ui/shared/toast_service.h"

#include <QPointer>
#include <QTimer>

namespace rivanta {

FormDialogState::FormDialogState(ToastService &toast, QObject *parent) : QObject(parent), m_toast(toast)
{
    connect(&m_dialog, &DialogState::dismissed, this, &FormDialogState::close);
}

QFuture<void> FormDialogState::open(const QString &key, const QString &title, const QList<Field> &fields,
                                    const QString &submitLabel, Save save, const QString &note,
                                    const QString &extra, const QString &success)
{
    // A dialog still closing gives its editors up now.
    if (m_session)
        release(m_session);
    auto session = std::make_shared<Session>();
    session->key = key;
    session->title = title;
    session->note = note;
    session->extra = extra;
    session->submitLabel = submitLabel;
    session->success = success.isEmpty() ? QStringLiteral("تم الحفظ بنجاح") : success;
    session->save = std::move(save);
    m_session = session;
    m_fields.clear();
    // A maxLength of 0 or less stands for no limit and goes out as 32767; 20 stays 20.
    for (const Field &field : fields)
        m_fields.append(QVariantMap{{"label", field.label},
                                    {"text", field.text},
                                    {"numeric", field.numeric},
                                    {"maxLength", field.maxLength > 0 ? field.maxLength : 32767}});
    emit fieldsChanged();
    emit changed();
    return m_dialog.open();
}

void FormDialogState::close()
{
    const std::shared_ptr<Session> session = m_session;
    if (!session || !m_dialog.isOpen())
        return;
    m_dialog.hide();
    emit changed();
    QPointer<FormDialogState> self(this);
    QTimer::singleShot(kReleaseMs, this, [self, session] {
        if (self)
            self->release(session);
    });
}

// The pointer is taken by value because open() passes m_session itself: through a reference, the
// reset below would empty the argument too. The released flag makes the timer's call do nothing
// when open() has already released the same session.
void FormDialogState::release(std::shared_ptr<Session> session)
{
    if (session->released)
        return;
    session->released = true;
    if (m_session != session)
        return;
    // The state is emptied before the signals go out, so a getter read in response already returns
    // a blank value.
    m_session.reset();
    m_fields.clear();
    emit fieldsChanged();
    emit changed();
    m_dialog.finish();
}

void FormDialogState::submit(const QStringList &texts)
{
    const std::shared_ptr<Session> session = m_session;
    // One save runs at a time; a failure shown in the dialog clears the flag, so the user can
    // submit again.
    if (!session || !showing(session) || session->saving)
        return;
    session->saving = true;
    emit changed();

    QFuture<void> saved = startOperation([&] { return session->save(texts); });

    QPointer<FormDialogState> self(this);
    // A failure that comes after the dialog was closed would otherwise go unreported while the
    // change was never written: it is toasted instead.
    auto failedWith = [self, session](const QString &message) {
        if (!self)
            return;
        if (self->showing(session)) {
            session->saving = false;
            session->error = message;
            emit self->changed();
        } else {
            self->m_toast.show(message);
        }
    };
    // Saved, or made in memory and only not stored: either way the dialog's work is done, and
    // staying open after the latter would invite the same entry twice.
    auto doneWith = [self, session](const QString &message) {
        if (!self)
            return;
        session->saving = false;
        if (self->showing(session))
            self->close();
        self->m_toast.show(message);
    };
    // Handlers are tried in order and the first matching type takes the exception, so WriteError,
    // which counts as done, has to stand before StoreError. The last one takes whatever is left.
    saved.then(this, [doneWith, session] { doneWith(session->success); })
        .onFailed(this, [doneWith](const WriteError &error) { doneWith(error.message()); })
        .onFailed(this, [failedWith](const StoreError &error) { failedWith(error.message()); })
        .onFailed(this, [failedWith] { failedWith(QStringLiteral("تعذر حفظ البيانات")); });
}

}  // namespace rivanta
