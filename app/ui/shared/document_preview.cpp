#include "document_preview.h"

#include "documents/hotel_documents.h"
#include "store/hotel_store.h"
#include "store/numbers.h"
#include "ui/shared/document_output.h"
#include "common/futures.h"
#include "ui/shared/hotel_home_state.h"
#include "ui/shared/toast_service.h"

#include <QPainter>
#include <QThreadPool>

#include <cmath>

namespace rivanta {

namespace {

// The PDF is built on a worker: a few tens of milliseconds the window keeps for itself.
QFuture<QByteArray> buildInBackground(Json document)
{
    auto promise = std::make_shared<QPromise<QByteArray>>();
    promise->start();
    QFuture<QByteArray> built = promise->future();
    QThreadPool::globalInstance()->start([promise, document = std::move(document)] {
        try {
            promise->addResult(HotelDocumentService::build(document));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return built;
}

class PageProvider : public QQuickImageProvider {
public:
    explicit PageProvider(DocumentPreview *preview) : QQuickImageProvider(Image), m_preview(preview) {}

    QImage requestImage(const QString &, QSize *size, const QSize &requestedSize) override
    {
        QImage page;
        if (m_preview) {
            const qreal aspect = m_preview->pageAspect();
            QSize pixels = requestedSize;
            if (pixels.width() <= 0 && pixels.height() <= 0)
                pixels = QSize(1240, qRound(1240 * aspect));
            else if (pixels.height() <= 0)
                pixels.setHeight(qRound(pixels.width() * aspect));
            else if (pixels.width() <= 0)
                pixels.setWidth(qRound(pixels.height() / aspect));
            page = m_preview->renderPage(pixels);
        }
        if (size)
            *size = page.size();
        return page;
    }

private:
    QPointer<DocumentPreview> m_preview;
};

}  // namespace

struct DocumentPreview::Session {
    Json document;
    QString type;
    QByteArray bytes;
    PdfPages pages;
};

DocumentPreview::DocumentPreview(HotelStore &store, HotelHomeState &home, ToastService &toast, QObject *parent)
    : QObject(parent), m_store(store), m_home(home), m_toast(toast)
{
    connect(&m_dialog, &DialogState::dismissed, this, &DocumentPreview::close);
}

DocumentPreview::~DocumentPreview() = default;

QQuickImageProvider *DocumentPreview::createImageProvider() { return new PageProvider(this); }

void DocumentPreview::setSharing(ShareFolder *folder, FileOpener *opener)
{
    m_shareFolder = folder;
    m_opener = opener;
}

QFuture<void> DocumentPreview::openHotelDocument(const RecordPtr &reservation, const QString &type)
{
    QPointer<DocumentPreview> self(this);
    auto failed = [self](const QString &message) {
        if (self)
            self->m_toast.show(message);
    };
    auto issued = std::make_shared<Json>();
    QFuture<Json> issuing;
    try {
        issuing = m_store.issueDocument(reservation, type);
    } catch (...) {
        failed(QStringLiteral("تعذر إنشاء المستند"));
        return readyFuture();
    }
    return issuing
        .then(this,
              [issued](const Json &document) {
                  *issued = document;
                  return buildInBackground(document);
              })
        .unwrap()
        .then(this,
              [self, issued, type](const QByteArray &bytes) -> QFuture<void> {
                  if (!self || !self->m_home.shown())
                      return readyFuture();
                  auto session = std::make_unique<Session>();
                  session->document = *issued;
                  session->type = type;
                  session->bytes = bytes;
                  if (!session->pages.load(bytes))
                      throw DocumentError("the built PDF cannot be shown");
                  self->close();
                  self->m_session = std::move(session);
                  ++self->m_serial;
                  self->fit();
                  emit self->changed();
                  return self->m_dialog.open();
              })
        .unwrap()
        .onFailed(this, [failed](const StoreError &error) { failed(error.message()); })
        .onFailed(this, [failed] { failed(QStringLiteral("تعذر إنشاء المستند")); });
}

void DocumentPreview::close()
{
    if (!m_session)
        return;
    m_session.reset();
    emit changed();
    m_dialog.finish();
}

qreal DocumentPreview::zoom() const { return std::pow(kZoomStep, m_zoomSteps); }

void DocumentPreview::zoomIn()
{
    if (m_zoomSteps < kZoomSteps) {
        ++m_zoomSteps;
        emit zoomChanged();
    }
}

void DocumentPreview::zoomOut()
{
    if (m_zoomSteps > 0) {
        --m_zoomSteps;
        emit zoomChanged();
    }
}

void DocumentPreview::fit()
{
    if (m_zoomSteps != 0) {
        m_zoomSteps = 0;
        emit zoomChanged();
    }
}

QString DocumentPreview::title() const
{
    return m_session ? HotelDocumentService::titleFor(m_session->type) : QString();
}

QString DocumentPreview::number() const
{
    return m_session ? displayText(m_session->document.value("number", Json())) : QString();
}

QString DocumentPreview::pageSource() const
{
    return m_session ? QStringLiteral("image://%1/%2").arg(QLatin1String(kImageProvider)).arg(m_serial) : QString();
}

qreal DocumentPreview::pageAspect() const
{
    const QSizeF size = m_session && m_session->pages.pageCount() > 0 ? m_session->pages.pageSizePoints(0) : QSizeF();
    return size.width() > 0 ? size.height() / size.width() : 297.0 / 210.0;
}

QByteArray DocumentPreview::bytes() const { return m_session ? m_session->bytes : QByteArray(); }

QImage DocumentPreview::renderPage(QSize pixels) const
{
    if (!m_session || m_session->pages.pageCount() < 1 || pixels.isEmpty())
        return {};
    return m_session->pages.render(0, pixels.boundedTo(QSize(4000, 6000)));
}

void DocumentPreview::save()
{
    if (!m_session)
        return;
    QPointer<DocumentPreview> self(this);
    auto told = [self](const QString &message) {
        if (self)
            self->m_toast.show(message);
    };
    QFuture<std::optional<QString>> saved;
    try {
        saved = HotelDocumentService::save(m_session->bytes, m_session->document);
    } catch (...) {
        told(QStringLiteral("تعذر حفظ ملف PDF"));
        return;
    }
    saved
        .then(this,
              [told](const std::optional<QString> &path) {
                  if (path)
                      told(QStringLiteral("تم حفظ ملف PDF"));
              })
        .onFailed(this, [told] { told(QStringLiteral("تعذر حفظ ملف PDF")); });
}

void DocumentPreview::print()
{
    if (!m_session)
        return;
    // Copies: the print dialog runs its own loop, in which the preview may close.
    const QByteArray bytes = m_session->bytes;
    const QString name = HotelDocumentService::fileName(m_session->document);
    if (m_printer) {
        m_printer(bytes, name);
        return;
    }
    printWithDialog(bytes, name, m_window);
}

void DocumentPreview::share()
{
    if (!m_session)
        return;
    if (!m_shareFolder || !m_opener)
        return;
    const QByteArray bytes = m_session->bytes;
    // No program for PDF files (or no file to hand it): say so rather than do nothing.
    shareDocument(bytes, HotelDocumentService::fileName(m_session->document), *m_shareFolder, *m_opener)
        .then(this, [this](bool opened) {
            if (!opened)
                m_toast.show(QStringLiteral("تعذر فتح الملف"));
        });
}

}  // namespace rivanta
