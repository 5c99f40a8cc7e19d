#include "document_preview.h"

#include "documents/hotel_documents.h"
#include "store/hotel_store.h"
#include "store/numbers.h"
#include "ui/shared/document_output.h"
#include "common/futures.h"
#include "ui/shared/hotel_home_state.h"
#include "ui/shared/toast_service.h"

#include <QMutex>
#include <QPainter>
#include <QThreadPool>

#include <cmath>

namespace rivanta {

namespace {

// What the worker hands back: the file, and its page's size, read from it there so the
// interface thread never parses it.
struct BuiltDocument {
    QByteArray bytes;
    QSizeF pageSize;
};

// The PDF is built on a worker: a few tens of milliseconds the window keeps for itself.
QFuture<BuiltDocument> buildInBackground(Json document)
{
    auto promise = std::make_shared<QPromise<BuiltDocument>>();
    promise->start();
    QFuture<BuiltDocument> built = promise->future();
    QThreadPool::globalInstance()->start([promise, document = std::move(document)] {
        try {
            BuiltDocument result{HotelDocumentService::build(document), {}};
            PdfPages pages;
            if (!pages.load(result.bytes))
                throw DocumentError("the built PDF cannot be shown");
            result.pageSize = pages.pageSizePoints(0);
            promise->addResult(std::move(result));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return built;
}

qreal aspectOf(QSizeF points)
{
    return points.width() > 0 ? points.height() / points.width() : 297.0 / 210.0;
}

// The first page at `requested` (a missing side follows the page's shape); null when the bytes
// are not a PDF.
QImage renderFirstPage(const QByteArray &bytes, QSize requested)
{
    PdfPages pages;
    if (bytes.isEmpty() || !pages.load(bytes))
        return {};
    const qreal aspect = aspectOf(pages.pageSizePoints(0));
    QSize pixels = requested;
    if (pixels.width() <= 0 && pixels.height() <= 0)
        pixels = QSize(1240, qRound(1240 * aspect));
    else if (pixels.height() <= 0)
        pixels.setHeight(qRound(pixels.width() * aspect));
    else if (pixels.width() <= 0)
        pixels.setWidth(qRound(pixels.height() / aspect));
    return pages.render(0, pixels.boundedTo(QSize(4000, 6000)));
}

// One page drawn on a worker from its own reading of the bytes, so nothing is shared with the
// interface thread, which may close the preview meanwhile. The result comes back through a
// future bound to the response, so a response the engine has dropped is never touched.
class PageResponse : public QQuickImageResponse {
public:
    PageResponse(QByteArray bytes, QSize requested)
    {
        auto promise = std::make_shared<QPromise<QImage>>();
        promise->start();
        promise->future().then(this, [this](const QImage &image) {
            m_image = image;
            emit finished();
        });
        QThreadPool::globalInstance()->start([promise, bytes = std::move(bytes), requested] {
            promise->addResult(renderFirstPage(bytes, requested));
            promise->finish();
        });
    }

    QQuickTextureFactory *textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }

private:
    QImage m_image;
};

}  // namespace

// The page the provider draws, set on the interface thread and read on the engine's loader thread.
struct DocumentPreview::ShownPage {
    QMutex mutex;
    int serial = 0;
    QByteArray bytes;

    void set(int to, const QByteArray &page)
    {
        const QMutexLocker lock(&mutex);
        serial = to;
        bytes = page;
    }
};

namespace {

class PageProvider : public QQuickAsyncImageProvider {
public:
    explicit PageProvider(std::shared_ptr<DocumentPreview::ShownPage> shown) : m_shown(std::move(shown)) {}

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override
    {
        QByteArray bytes;
        {
            const QMutexLocker lock(&m_shown->mutex);
            if (id == QString::number(m_shown->serial))
                bytes = m_shown->bytes;
        }
        return new PageResponse(std::move(bytes), requestedSize);
    }

private:
    std::shared_ptr<DocumentPreview::ShownPage> m_shown;
};

}  // namespace

struct DocumentPreview::Session {
    Json document;
    QString type;
    int serial = 0;
    QByteArray bytes;  // empty while the page builds
    QSizeF pageSize;
};

DocumentPreview::DocumentPreview(HotelStore &store, HotelHomeState &home, ToastService &toast, QObject *parent)
    : QObject(parent), m_store(store), m_home(home), m_toast(toast), m_shown(std::make_shared<ShownPage>())
{
    connect(&m_dialog, &DialogState::dismissed, this, &DocumentPreview::close);
}

DocumentPreview::~DocumentPreview() = default;

QQuickImageProvider *DocumentPreview::createImageProvider() { return new PageProvider(m_shown); }

void DocumentPreview::setSharing(ShareFolder *folder, FileOpener *opener)
{
    // Both are kept as plain pointers and not owned, so they must outlive their use by share().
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
    QFuture<Json> issuing;
    try {
        issuing = m_store.issueDocument(reservation, type);
    } catch (...) {
        failed(QStringLiteral("تعذر إنشاء المستند"));
        return readyFuture();
    }
    // The preview opens as soon as the document is issued; the page follows once it is built.
    return issuing
        .then(this,
              [self, type](const Json &document) -> QFuture<void> {
                  if (!self || !self->m_home.shown())
                      return readyFuture();
                  self->close();
                  auto session = std::make_unique<Session>();
                  session->document = document;
                  session->type = type;
                  session->serial = ++self->m_serial;
                  self->m_session = std::move(session);
                  self->fit();
                  emit self->changed();
                  const int serial = self->m_serial;
                  const QFuture<void> closed = self->m_dialog.open();
                  buildInBackground(document)
                      .then(self,
                            [self, serial](const BuiltDocument &built) {
                                if (!self || !self->m_session || self->m_session->serial != serial)
                                    return;
                                if (!self->m_home.shown()) {
                                    self->close();
                                    return;
                                }
                                self->m_session->bytes = built.bytes;
                                self->m_session->pageSize = built.pageSize;
                                self->m_shown->set(serial, built.bytes);
                                emit self->changed();
                            })
                      .onFailed(self, [self, serial] {
                          if (!self || !self->m_session || self->m_session->serial != serial)
                              return;
                          self->close();
                          if (self->m_home.shown())
                              self->m_toast.show(QStringLiteral("تعذر إنشاء المستند"));
                      });
                  return closed;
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
    m_shown->set(0, {});
    emit changed();
    m_dialog.finish();
}

// No steps give 1, the fitted page; two steps give 1.25 * 1.25 = 1.5625.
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
    return m_session ? displayText(IssuedDocumentView(m_session->document).number()) : QString();
}

bool DocumentPreview::isReady() const { return m_session && !m_session->bytes.isEmpty(); }

QString DocumentPreview::pageSource() const
{
    return isReady() ? QStringLiteral("image://%1/%2").arg(QLatin1String(kImageProvider)).arg(m_session->serial)
                     : QString();
}

// A4 until the page is built: the page it builds to has that shape.
qreal DocumentPreview::pageAspect() const { return aspectOf(m_session ? m_session->pageSize : QSizeF()); }

QByteArray DocumentPreview::bytes() const { return m_session ? m_session->bytes : QByteArray(); }

QImage DocumentPreview::renderPage(QSize pixels) const
{
    if (!isReady() || pixels.isEmpty())
        return {};
    return renderFirstPage(m_session->bytes, pixels);
}

void DocumentPreview::save()
{
    if (!isReady())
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
    if (!isReady())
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
    if (!isReady())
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
