#pragma once

#include "ui/shared/dialog_state.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace rivanta {

class ToastService;

// The question before a destructive action: its texts, the busy state while the action runs,
// and the outcome's toast. The dialog stays open when the action fails.
class ConfirmService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The delete confirmation comes from HotelApp.confirm")

    Q_PROPERTY(rivanta::DialogState *dialog READ dialog CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed)

public:
    explicit ConfirmService(ToastService &toast, QObject *parent = nullptr);

    // Completes when the dialog closes, however it closes.
    QFuture<void> ask(const QString &message, const QString &success, const QString &title,
                      std::function<QFuture<void>()> run, const QString &actionLabel = QStringLiteral("حذف"),
                      const QString &icon = QStringLiteral("delete_outline"));

    // The dialog's two buttons; closing it any other way is a cancel.
    Q_INVOKABLE void accept();
    Q_INVOKABLE void cancel();

    DialogState *dialog() { return &m_dialog; }
    bool isOpen() const { return m_dialog.isOpen(); }
    bool busy() const { return m_busy; }
    QString title() const { return m_asked.title; }
    QString message() const { return m_asked.message; }
    QString actionLabel() const { return m_asked.actionLabel; }
    QString icon() const { return m_asked.icon; }

signals:
    void changed();

private:
    struct Question {
        QString message, success, title, actionLabel, icon;
        std::function<QFuture<void>()> run;
    };
    void close();

    ToastService &m_toast;
    DialogState m_dialog;
    Question m_asked;
    // Tells the outcome of an action apart from that of a later question.
    int m_serial = 0;
    bool m_busy = false;
};

}  // namespace rivanta
