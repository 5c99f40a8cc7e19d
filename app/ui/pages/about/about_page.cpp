/*
 * Feeds the about page's texts, contact channels and rights line to QML, and hands a chosen link
 * to the desktop. The texts come from one shared presentation object; contacts() turns its
 * channels into maps for QML, and openContact() takes a link back as plain text. The rights line
 * is worked out at each read from the store's clock. Links pass through the opener given to
 * setLinkOpener(); while none is set, every attempt ends in the failure toast.
 */
#include "about_page.h"

#include "store/hotel_store.h"
#include "store/time_stamp.h"
#include "ui/shared/desktop_opener.h"
#include "ui/shared/formatters.h"
#include "ui/shared/hotel_home_state.h"
#include "ui/shared/toast_service.h"

// The contact details and links come from the build (RIVANTA_CONTACT_* in app/ui/CMakeLists.txt).

namespace rivanta {

LinkOpener::~LinkOpener() = default;

QFuture<bool> DesktopLinkOpener::open(const QUrl &link) { return openOnDesktop(link); }

const MakerPresentation &makerPresentation()
{
    // Built at the first call and shared from then on, so the returned reference stays good until
    // the program ends. The contact macros must expand to string literals, because QStringLiteral
    // takes nothing else.
    static const MakerPresentation presentation{
        QStringLiteral("عن Qorvix"),
        {
            QStringLiteral("شركة Qorvix للبرمجيات تصمم وتبني حلولاً رقمية تساعد المؤسسات والأعمال الصغيرة على إدارة عملها "
                           "اليومي بسهولة ووضوح."),
            QStringLiteral("نطوّر تطبيقات سطح المكتب وتطبيقات الهاتف ومواقع الويب وأنظمة الإدارة المخصّصة، من الفكرة "
                           "الأولى حتى التشغيل والدعم."),
            QStringLiteral("نعمل قريبين من عملائنا: نستمع إلى طريقة عملهم، ونبني على مراحل قصيرة يرون نتيجتها، "
                           "ونعدّل حتى يصبح النظام جزءاً طبيعياً من يومهم."),
            QStringLiteral("نهتم بالسرعة والموثوقية وسلامة البيانات، وبواجهات عربية واضحة تعمل من اليمين إلى اليسار "
                           "كما ينبغي."),
            QStringLiteral("نظام Rivanta لإدارة الفنادق أحد منتجاتنا: الطوابق والغرف والنزلاء والدفعات اليومية "
                           "والوصولات والفواتير في مكان واحد."),
            QStringLiteral("إذا كان لديك مشروع أو فكرة نظام تحتاجه مؤسستك، يسعدنا أن نساعدك في تحويلها إلى برنامج "
                           "يعمل بين يديك."),
        },
        QStringLiteral("تواصل معنا لمناقشة مشروعك أو طلب نظام يناسب عملك."),
        {
            {QStringLiteral("WhatsApp"), QStringLiteral(RIVANTA_CONTACT_WHATSAPP),
             QStringLiteral(RIVANTA_CONTACT_WHATSAPP_LINK), QStringLiteral("whatsapp")},
            {QStringLiteral("Instagram"), QStringLiteral(RIVANTA_CONTACT_INSTAGRAM),
             QStringLiteral(RIVANTA_CONTACT_INSTAGRAM_LINK), QStringLiteral("instagram")},
            {QStringLiteral("Facebook"), QStringLiteral(RIVANTA_CONTACT_FACEBOOK),
             QStringLiteral(RIVANTA_CONTACT_FACEBOOK_LINK), QStringLiteral("facebook")},
        },
    };
    return presentation;
}

QString rightsLine(int year)
{
    // Right to left from its first letter; the Latin part kept in its own order.
    return QStringLiteral("جميع الحقوق محفوظة ") + isolatedLeftToRight(QStringLiteral("© %1 Qorvix").arg(year));
}

AboutPage::AboutPage(HotelStore &store, HotelHomeState &home, ToastService &toast, QObject *parent)
    : QObject(parent), m_store(store), m_home(home), m_toast(toast)
{
    // The year can turn while the page is open, so each tick makes QML read the line again,
    // whether or not the year differs.
    connect(&home, &HotelHomeState::clockTickChanged, this, &AboutPage::rightsChanged);
}

QVariantList AboutPage::contacts() const
{
    QVariantList list;
    // Only the shown detail is isolated; the accessible name joins service and detail as they
    // stand.
    for (const ContactChannel &channel : makerPresentation().channels)
        list.append(QVariantMap{{QStringLiteral("service"), channel.service},
                                {QStringLiteral("detail"), isolatedLeftToRight(channel.detail)},
                                {QStringLiteral("accessibleName"), channel.service + ' ' + channel.detail},
                                {QStringLiteral("link"), channel.link},
                                {QStringLiteral("logo"), channel.logo}});
    return list;
}

// The instant is turned into local time first, so the year changes at local midnight and not at
// UTC midnight.
QString AboutPage::rights() const { return rightsLine(localDateTime(m_store.clock().nowMicros()).date().year()); }

void AboutPage::openContact(const QString &link)
{
    // Strict mode keeps QUrl from repairing a malformed link. The scheme is tested as well because
    // a bare word parses as a valid relative URL, which names nothing the desktop could open.
    const QUrl url(link, QUrl::StrictMode);
    // A link that does not parse is one that could not be opened, not a silent no-op.
    if (!url.isValid() || url.scheme().isEmpty() || !m_opener) {
        m_toast.show(QStringLiteral("تعذر فتح الرابط"));
        return;
    }
    // The answer arrives later. Passing this as the context runs the continuation in the page's
    // thread, and drops it if the page is destroyed first, so m_toast is not reached through a
    // dead page.
    m_opener->open(url).then(this, [this](bool opened) {
        if (!opened)
            m_toast.show(QStringLiteral("تعذر فتح الرابط"));
    });
}

}  // namespace rivanta
