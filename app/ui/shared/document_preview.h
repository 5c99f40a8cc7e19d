#pragma once

#include "store/json.h"
#include "store/record.h"
#include "ui/shared/dialog_state.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickImageProvider>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace rivanta {

class HotelStore;
class HotelHomeState;
class ToastService;
class PdfPages;
class ShareFolder;
class FileOpener;

// A receipt or invoice on screen: issued through the store, built as a PDF off the interface
// thread, shown from the bytes in memory, and from there saved, printed or shared.
class DocumentPreview : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The document preview comes from HotelApp.documents")

    Q_PROPERTY(rivanta::DialogState *dialog READ dialog CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString number READ number NOTIFY changed)
    // The page for an Image; changes with every document shown, and is empty while it builds.
    Q_PROPERTY(QString pageSource READ pageSource NOTIFY changed)
    // The document is built: the page can be drawn and the actions have its bytes.
    Q_PROPERTY(bool ready READ isReady NOTIFY changed)
    // Page height over width, so the preview keeps the page's shape.
    Q_PROPERTY(qreal pageAspect READ pageAspect NOTIFY changed)
    // How large the page is drawn, relative to the page fitted whole into the preview (1).
    Q_PROPERTY(qreal zoom READ zoom NOTIFY zoomChanged)

public:
    static constexpr const char *kImageProvider = "rivanta-document";
    // Prints `bytes` under `jobName`; the default shows the system's print dialog.
    using Printer = std::function<void(const QByteArray &bytes, const QString &jobName)>;

    DocumentPreview(HotelStore &store, HotelHomeState &home, ToastService &toast, QObject *parent = nullptr);
    ~DocumentPreview() override;

    // Issues the document when it was not issued yet and shows the preview at once, the page once
    // it is built; completes when the preview has closed, or after a failure, which it reports
    // itself (closing the preview).
    QFuture<void> openHotelDocument(const RecordPtr &reservation, const QString &type);

    Q_INVOKABLE void save();
    Q_INVOKABLE void print();
    Q_INVOKABLE void share();
    Q_INVOKABLE void close();
    // A step larger or smaller, never below the fitted page; fit() returns to it.
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    Q_INVOKABLE void fit();
    static constexpr qreal kZoomStep = 1.25;
    static constexpr int kZoomSteps = 6;  // at most 1.25^6, nearly four times the fitted page

    DialogState *dialog() { return &m_dialog; }
    bool isOpen() const { return bool(m_session); }
    bool isReady() const;
    QString title() const;
    QString number() const;
    QString pageSource() const;
    qreal pageAspect() const;
    qreal zoom() const;
    // The shown document's bytes (empty when none), as every action hands them on.
    QByteArray bytes() const;
    // The shown page at `pixels`, white behind it; null while it builds.
    QImage renderPage(QSize pixels) const;

    // The window the system's dialogs belong to.
    void setWindow(QWindow *window) { m_window = window; }
    void setPrinter(Printer printer) { m_printer = std::move(printer); }
    void setSharing(ShareFolder *folder, FileOpener *opener);

    // Serves the shown page to QML, drawn off the interface thread; the engine owns it.
    QQuickImageProvider *createImageProvider();
    struct ShownPage;  // what the provider may draw, shared with it

signals:
    void changed();
    void zoomChanged();

private:
    struct Session;

    HotelStore &m_store;
    HotelHomeState &m_home;
    ToastService &m_toast;
    std::unique_ptr<Session> m_session;
    DialogState m_dialog;
    int m_serial = 0;
    std::shared_ptr<ShownPage> m_shown;
    int m_zoomSteps = 0;
    QPointer<QWindow> m_window;
    Printer m_printer;
    ShareFolder *m_shareFolder = nullptr;
    FileOpener *m_opener = nullptr;
};

}  // namespace rivanta
