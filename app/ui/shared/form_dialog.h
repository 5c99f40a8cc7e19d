#pragma once

#include "ui/shared/dialog_state.h"

#include <QFuture>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace rivanta {

class ToastService;

// The one data-entry dialog of the home screen. A caller opens it with its fields and the store
// operation that saves them; this object runs the saving state, the red error line and the
// outcome toasts, and releases the fields' editors a moment after the dialog has closed.
class FormDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The form dialog comes from HotelApp.form")

    Q_PROPERTY(rivanta::DialogState *dialog READ dialog CONSTANT)
    Q_PROPERTY(QString key READ key NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    // The caller's own part under the fields ("booking": capacity chips, room, date), or empty.
    Q_PROPERTY(QString extra READ extra NOTIFY changed)
    Q_PROPERTY(QString submitLabel READ submitLabel NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // [{label, text, numeric, maxLength}]; kept until the editors are released, so typed text survives
    // every rebuild while the dialog is open.
    Q_PROPERTY(QVariantList fields READ fields NOTIFY fieldsChanged)

public:
    static constexpr int kReleaseMs = 300;

    struct Field {
        QString label, text;
        bool numeric = false;
        int maxLength = 0;  // none
    };
    // Gets the fields' texts in order.
    using Save = std::function<QFuture<void>(const QStringList &texts)>;

    explicit FormDialogState(ToastService &toast, QObject *parent = nullptr);

    // Completes once the dialog has closed and its editors were released. `key` names the dialog
    // for tests and the accessibility tree; `success` is the toast after a save ("تم الحفظ بنجاح").
    QFuture<void> open(const QString &key, const QString &title, const QList<Field> &fields,
                       const QString &submitLabel, Save save, const QString &note = {}, const QString &extra = {},
                       const QString &success = {});

    Q_INVOKABLE void submit(const QStringList &texts);
    // "إلغاء", the backdrop or the back action; also after a successful save.
    Q_INVOKABLE void close();

    DialogState *dialog() { return &m_dialog; }
    bool isOpen() const { return m_dialog.isOpen(); }
    QString key() const { return m_session ? m_session->key : QString(); }
    QString title() const { return m_session ? m_session->title : QString(); }
    QString note() const { return m_session ? m_session->note : QString(); }
    QString extra() const { return m_session ? m_session->extra : QString(); }
    QString submitLabel() const { return m_session ? m_session->submitLabel : QString(); }
    bool saving() const { return m_session && m_session->saving; }
    QString errorText() const { return m_session ? m_session->error : QString(); }
    QVariantList fields() const { return m_fields; }

signals:
    void changed();
    void fieldsChanged();

private:
    struct Session {
        QString key, title, note, extra, submitLabel, error, success;
        Save save;
        bool saving = false, released = false;
    };
    // The session on screen: open, and not replaced since.
    bool showing(const std::shared_ptr<Session> &session) const { return m_session == session && m_dialog.isOpen(); }
    void release(std::shared_ptr<Session> session);

    ToastService &m_toast;
    DialogState m_dialog;
    std::shared_ptr<Session> m_session;
    QVariantList m_fields;
};

}  // namespace rivanta
