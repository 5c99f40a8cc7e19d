#include "delete_menu.h"

#include "ui/shared/confirm_service.h"

#include <algorithm>

namespace rivanta {

DeleteMenuState::DeleteMenuState(ConfirmService &confirm, QObject *parent) : QObject(parent), m_confirm(confirm) {}

DeleteMenuState::~DeleteMenuState() = default;

QPointF DeleteMenuState::placement(QPointF point, QSizeF window, qreal topInset)
{
    const qreal left = std::clamp(point.x() - kWidth / 2, 12.0, std::max(12.0, window.width() - kWidth - 12));
    // On a window too short for both limits the top one wins, so the panel never hides under the
    // top inset.
    const qreal top = std::max(topInset + 8, std::min(point.y(), std::max(8.0, window.height() - 76)));
    return {left, top};
}

void DeleteMenuState::show(QPointF point, Request request)
{
    m_at = placement(point, m_window, m_topInset);
    m_request = std::make_unique<Request>(std::move(request));
    emit changed();
}

void DeleteMenuState::choose()
{
    if (!m_request)
        return;
    std::unique_ptr<Request> request = std::move(m_request);
    emit changed();
    m_confirm.ask(request->message, request->success, request->title, std::move(request->run));
}

void DeleteMenuState::dismiss()
{
    if (!m_request)
        return;
    m_request.reset();
    emit changed();
}

}  // namespace rivanta
