#include "form_dialog.h"

#include "store/store_error.h"
#include "ui/shared/hotel_home_state.h"

#include <QPointer>
#include <QTimer>

namespace rivanta {

FormDialogState::FormDialogState(HotelHomeState &home, QObject *parent) : QObject(parent), m_home(home) {}

FormDialogState::~FormDialogState()
{
    if (m_session)
        m_session->done.finish();
}

QFuture<void> FormDialogState::open(const QString &key, const QString &title, const QList<Field> &fields,
                                    const QString &submitLabel, Save save, const QString &note,
                                    const QString &extra)
{
    if (m_session) {
        // A dialog still closing gives its editors up now.
        m_session->open = false;
        release(m_session);
    }
    auto session = std::make_shared<Session>();
    session->key = key;
    session->title = title;
    session->note = note;
    session->extra = extra;
    session->submitLabel = submitLabel;
    session->save = std::move(save);
    session->done.start();
    m_session = session;
    m_fields.clear();
    for (const Field &field : fields)
        m_fields.append(QVariantMap{{"label", field.label},
                                    {"text", field.text},
                                    {"numeric", field.numeric},
                                    {"maxLength", field.maxLength > 0 ? field.maxLength : 32767}});
    emit fieldsChanged();
    emit changed();
    return session->done.future();
}

void FormDialogState::close()
{
    const std::shared_ptr<Session> session = m_session;
    if (!session || !session->open)
        return;
    session->open = false;
    emit changed();
    QPointer<FormDialogState> self(this);
    QTimer::singleShot(kReleaseMs, this, [self, session] {
        if (self)
            self->release(session);
    });
}

void FormDialogState::release(std::shared_ptr<Session> session)
{
    if (session->done.future().isFinished())
        return;
    if (m_session == session) {
        m_session.reset();
        m_fields.clear();
        emit fieldsChanged();
        emit changed();
    }
    session->done.finish();
}

void FormDialogState::submit(const QStringList &texts)
{
    const std::shared_ptr<Session> session = m_session;
    if (!session || !session->open || session->saving)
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
        if (session->open && self->m_session == session) {
            session->saving = false;
            session->error = message;
            emit self->changed();
        } else if (self->m_home.shown()) {
            self->m_home.toast(message);
        }
    };
    // Saved, or made in memory and only not stored: either way the dialog's work is done, and
    // staying open after the latter would invite the same entry twice.
    auto doneWith = [self, session](const QString &message) {
        if (!self)
            return;
        session->saving = false;
        if (session->open && self->m_session == session)
            self->close();
        if (self->m_home.shown())
            self->m_home.toast(message);
    };
    saved.then(this, [doneWith] { doneWith(QStringLiteral("تم الحفظ بنجاح")); })
        .onFailed(this, [doneWith](const WriteError &error) { doneWith(error.message()); })
        .onFailed(this, [failedWith](const StoreError &error) { failedWith(error.message()); })
        .onFailed(this, [failedWith] { failedWith(QStringLiteral("تعذر حفظ البيانات")); });
}

}  // namespace rivanta
