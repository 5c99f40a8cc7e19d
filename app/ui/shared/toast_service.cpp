/*
 * Shows one message at a time and hides it when a single-shot timer runs out; report turns the
 * outcome of an asynchronous change into such a message. After end(), show does nothing.
 */
#include "toast_service.h"

#include "store/store_error.h"

#include <QPointer>

namespace rivanta {

ToastService::ToastService(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kShowMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_visible = false;
        emit changed();
    });
}

ToastService::~ToastService() { end(); }

void ToastService::end()
{
    m_ended = true;
    m_timer.stop();
    m_visible = false;
}

void ToastService::show(const QString &message)
{
    if (m_ended)
        return;
    // One toast at a time: a new one replaces the shown one at once and gets its full time.
    m_timer.stop();
    m_message = message;
    m_visible = true;
    ++m_serial;
    emit changed();
    m_timer.start();
}

QFuture<void> ToastService::report(QFuture<void> change, const QString &success)
{
    // The change may finish after the service is destroyed; the pointer is then null and nothing
    // is shown.
    QPointer<ToastService> self(this);
    // The StoreError handler must come before the catch-all, which would otherwise take those
    // failures and hide their own message.
    return change
        .then([self, success] {
            if (self)
                self->show(success);
        })
        .onFailed([self](const StoreError &error) {
            if (self)
                self->show(error.message());
        })
        .onFailed([self] {
            if (self)
                self->show(QStringLiteral("تعذر حفظ التغييرات"));
        });
}

}  // namespace rivanta
