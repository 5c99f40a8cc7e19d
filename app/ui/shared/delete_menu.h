#pragma once

#include <QFuture>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace rivanta {

class ConfirmService;

// The small context menu of a delete region: one "حذف" entry, then the delete confirmation.
class DeleteMenuState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The delete menu comes from HotelApp.deleteMenu")

    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(qreal x READ x NOTIFY changed)
    Q_PROPERTY(qreal y READ y NOTIFY changed)
    // The window's size and top safe-area inset, which limit where the panel may go.
    Q_PROPERTY(QSizeF window MEMBER m_window NOTIFY windowChanged)
    Q_PROPERTY(qreal topInset MEMBER m_topInset NOTIFY windowChanged)

public:
    static constexpr qreal kWidth = 142;

    struct Request {
        QString title, message, success;
        std::function<QFuture<void>()> run;
    };

    explicit DeleteMenuState(ConfirmService &confirm, QObject *parent = nullptr);
    ~DeleteMenuState() override;

    // Top-left corner of the panel for a press at `point`, all in window coordinates.
    static QPointF placement(QPointF point, QSizeF window, qreal topInset);

    void show(QPointF point, Request request);
    // "حذف": closes the menu, then asks for confirmation.
    Q_INVOKABLE void choose();
    // A click outside the panel, or the back action.
    Q_INVOKABLE void dismiss();

    bool isOpen() const { return bool(m_request); }
    qreal x() const { return m_at.x(); }
    qreal y() const { return m_at.y(); }

signals:
    void changed();
    void windowChanged();

private:
    ConfirmService &m_confirm;
    std::unique_ptr<Request> m_request;
    QPointF m_at;
    QSizeF m_window{1280, 720};
    qreal m_topInset = 0;
};

}  // namespace rivanta
