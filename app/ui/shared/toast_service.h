#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace rivanta {

// The one short message over the home screen. Once ended (the home screen is no longer shown),
// late completions stay silent.
class ToastService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The toast comes from HotelApp.toast")

    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool visible READ isVisible NOTIFY changed)
    // Counts the toasts shown, so a repeated message still reads as a new one.
    Q_PROPERTY(int serial READ serial NOTIFY changed)

public:
    static constexpr int kShowMs = 2300;

    explicit ToastService(QObject *parent = nullptr);
    ~ToastService() override;

    Q_INVOKABLE void show(const QString &message);
    // Runs a store change and tells its outcome: the success message, the store's refusal, or
    // "تعذر حفظ التغييرات". Completes once told.
    QFuture<void> report(QFuture<void> change, const QString &success);

    void end();
    bool ended() const { return m_ended; }

    QString message() const { return m_message; }
    bool isVisible() const { return m_visible; }
    int serial() const { return m_serial; }

signals:
    void changed();

private:
    QTimer m_timer;
    QString m_message;
    bool m_visible = false;
    int m_serial = 0;
    bool m_ended = false;
};

}  // namespace rivanta
