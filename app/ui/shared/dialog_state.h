#pragma once

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace rivanta {

// Whether one dialog is open, and the future its opener waits on. QML's HotelDialog opens and
// closes with `open` and reports a close of its own (backdrop, back action) through dismiss();
// the owner decides what a dismissal means and when the opener is done.
class DialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A dialog's state comes from the object that owns the dialog")

    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)

public:
    explicit DialogState(QObject *parent = nullptr);
    // An opener still waiting is done.
    ~DialogState() override;

    // Shows the dialog; the future completes at finish(). An opener still waiting is done first.
    QFuture<void> open();
    // Takes the dialog off screen; its opener waits on until finish().
    void hide();
    // Takes the dialog off screen and completes its opener's future, once.
    void finish();
    // Takes the dialog off screen and completes its opener's future once `work` has ended, however
    // it ends; the dialog may open again meanwhile for another opener.
    void finishAfter(QFuture<void> work);
    // The dialog closed on screen while open here.
    Q_INVOKABLE void dismiss();

    bool isOpen() const { return m_open; }

signals:
    void openChanged();
    void dismissed();

private:
    bool m_open = false;
    std::unique_ptr<QPromise<void>> m_done;
};

}  // namespace rivanta
