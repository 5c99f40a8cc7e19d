#pragma once

#include "ui/shared/line_rules.h"

#include <QFuture>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace rivanta {

class HotelStore;
class HotelHomeState;
class ToastService;

// The desktop's opener for links (the default browser, or the program registered for the kind).
class LinkOpener {
public:
    virtual ~LinkOpener();
    // Whether a program took the link.
    virtual QFuture<bool> open(const QUrl &link) = 0;
};

class DesktopLinkOpener : public LinkOpener {
public:
    QFuture<bool> open(const QUrl &link) override;
};

// One of the maker's contact channels.
struct ContactChannel {
    QString service;  // shown name: "WhatsApp", "Instagram", "Facebook"
    QString detail;   // number, @account or page name, as shown
    QString link;
    QString logo;     // "whatsapp", "instagram" or "facebook"
};

// The maker's presentation, kept together so that it can be replaced as a whole. Contact details
// and links are build settings.
struct MakerPresentation {
    QString heading;
    QStringList paragraphs;
    QString invitation;
    QList<ContactChannel> channels;
};
const MakerPresentation &makerPresentation();

// "جميع الحقوق محفوظة © <year> Qorvix", the Latin part isolated.
QString rightsLine(int year);

// The about page: the maker's presentation and the three contact buttons.
class AboutPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The about page belongs to HotelApp")

    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QStringList paragraphs READ paragraphs CONSTANT)
    Q_PROPERTY(QString invitation READ invitation CONSTANT)
    // Maps: service, detail (isolated for display), accessibleName, link, logo.
    Q_PROPERTY(QVariantList contacts READ contacts CONSTANT)
    Q_PROPERTY(QString rights READ rights NOTIFY rightsChanged)

public:
    AboutPage(HotelStore &store, HotelHomeState &home, ToastService &toast, QObject *parent = nullptr);

    void setLinkOpener(LinkOpener *opener) { m_opener = opener; }
    QString heading() const { return makerPresentation().heading; }
    QStringList paragraphs() const { return makerPresentation().paragraphs; }
    QString invitation() const { return makerPresentation().invitation; }
    QVariantList contacts() const;
    QString rights() const;

    // Opens the link; a link that cannot be read, or that no program takes, is told as
    // "تعذر فتح الرابط" once the desktop has answered.
    Q_INVOKABLE void openContact(const QString &link);
    // Whether the contact buttons share a line at this card width.
    Q_INVOKABLE static bool sideBySide(qreal contentWidth) { return sharesLine(contentWidth); }

signals:
    void rightsChanged();

private:
    HotelStore &m_store;
    HotelHomeState &m_home;
    ToastService &m_toast;
    LinkOpener *m_opener = nullptr;
};

}  // namespace rivanta
