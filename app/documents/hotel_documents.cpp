/*
 * Turns an issued-document record into what is printed and handed on: the PDF bytes, a file name,
 * a share subject, a verification link and the request that asks the host to save the file. build
 * reads the record through IssuedDocumentView, fills a DocumentPage with finished texts, the link
 * among them, and passes it to renderDocumentPdf. save takes bytes that are already built, sends
 * them over the method channel and turns the reply into a path, a cancel or a DocumentError. One
 * test of the record's type picks the invoice or receipt wording throughout, and amounts are
 * reduced to whole numbers before they are formatted or subtracted.
 */
#include "hotel_documents.h"

#include "common/assets.h"
#include "common/text.h"
#include "document_page.h"
#include "method_channel.h"
#include "store/record_views.h"
#include "store/time_stamp.h"

#include <QDir>
#include <QFileInfo>
#include <QPromise>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#ifndef RIVANTA_VERIFY_BASE_URL
#error "RIVANTA_VERIFY_BASE_URL (scheme and host of the verification page) comes from the build"
#endif

namespace rivanta {

namespace {

// Exactly the string "invoice" counts; a missing, non-text or different type is handled as a
// receipt.
bool isInvoice(const Json &document)
{
    // is_string() has to come first, because get_ref throws when the value holds another type.
    const Json &type = IssuedDocumentView(document).type();
    return type.is_string() && type.get_ref<const std::string &>() == "invoice";
}

QString typeOf(const Json &document)
{
    return isInvoice(document) ? QStringLiteral("invoice") : QStringLiteral("receipt");
}

// The whole text must be one number: "12.5" gives 12.5, while "12abc", an empty text and a lone
// "+" give nothing.
std::optional<double> parseNumber(std::string text)
{
    // from_chars accepts a leading minus but not a plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+')
        text.erase(0, 1);
    double number = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return number;
}

// Whole dinars: integers exactly, anything else rounded half away from zero. Amounts that cannot
// be read count as 0.
std::int64_t wholeAmount(const Json &value)
{
    // Unsigned is tested before integer because is_number_integer() is also true for unsigned
    // values; reading a huge one as int64 would turn it negative, so it is capped at the int64
    // maximum here.
    if (value.is_number_unsigned())
        return std::int64_t(
            std::min<std::uint64_t>(value.get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
    if (value.is_number_integer())
        return value.get<std::int64_t>();

    double number = 0;
    if (value.is_number_float()) {
        number = value.get<double>();
    } else if (!value.is_null()) {
        // Text is tried as an integer first, so "9007199254740993" keeps its last digit, which a
        // double would lose. "+1500.5" fails that attempt, goes through parseNumber and ends as
        // 1501; "-2.5" ends as -3.
        const std::string text = displayText(value).trimmed().toStdString();
        std::int64_t exact = 0;
        const char *end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, exact);
        if (!text.empty() && error == std::errc() && stop == end)
            return exact;
        number = parseNumber(text).value_or(0);
    }
    // Must precede the clamp: a text such as "nan" parses as a number, and clamp would let NaN
    // through to llround, whose result is then unspecified.
    if (!std::isfinite(number))
        return 0;
    constexpr double limit = 9.2e18;  // inside the range of int64 with room for rounding
    return std::llround(std::clamp(number, -limit, limit));
}

// Query values: unreserved characters stay, a space becomes "+", every other byte of the UTF-8
// text is written %XX in upper case.
std::string encodeQueryValue(const QByteArray &utf8)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Three output bytes per input byte is the worst case, so the string does not grow again in
    // the loop.
    out.reserve(std::size_t(utf8.size()) * 3);
    for (const char c : utf8) {
        // Plain char may be signed; without the cast a byte above 0x7F could give a negative index
        // into hex. The letter ع is the bytes D8 B9 and comes out as %D8%B9, and a literal plus
        // becomes %2B, so it stays distinct from a space.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            out += char(byte);
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0f];
        }
    }
    return out;
}

// Data inside one of our Arabic sentences keeps its own direction (first strong letter, else left
// to right), so a date reads 05/03/2026 - 14:07 there as it does in the rows.
QString isolated(const QString &text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

// An amount is one left-to-right unit wherever it stands, so a minus stays in front of its digits
// in a right-to-left row.
QString printedAmount(const Json &value)
{
    return isolatedLeftToRight(groupedNumber(wholeAmount(value))) + QStringLiteral(" د.ع");
}

// The longest start of `guest`, cut between characters, whose query form takes at most `budget`
// bytes; spaces left at the cut are dropped.
QString guestWithin(const QString &guest, std::size_t budget)
{
    // Grapheme boundaries keep a letter together with its combining marks and never split a
    // surrogate pair.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, guest);
    qsizetype kept = 0;
    std::size_t used = 0;
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        // Encoding works byte by byte, so the sizes of the pieces add up to the size of the whole.
        // With a budget of 15, the name علي costs 6 bytes a letter: 6, 12, then 18 is too much,
        // and two letters are kept.
        used += encodeQueryValue(guest.sliced(kept, next - kept).toUtf8()).size();
        if (used > budget)
            break;
        kept = next;
    }
    QString shortened = guest.left(kept);
    while (!shortened.isEmpty() && shortened.back().isSpace())
        shortened.chop(1);
    return shortened;
}

// Faces for the letters Cairo lacks (Kurdish ڕ ڵ ێ ۆ ە among them), shipped beside it.
const char *const fallbackFontFiles[] = {"NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf"};

}  // namespace

// Every type other than "invoice" gets the check-in title, matching the receipt default of
// isInvoice.
QString HotelDocumentService::titleFor(const QString &type)
{
    return type == u"invoice" ? QStringLiteral("تسجيل خروج النزيل") : QStringLiteral("تسجيل دخول النزيل");
}

QString HotelDocumentService::fileName(const Json &document)
{
    QString number = displayText(IssuedDocumentView(document).number());
    // Keeps only ASCII letters, digits and hyphens, so slashes, dots and spaces in a number cannot
    // alter the path or the extension: "INV/2026 7" on an invoice gives
    // Rivanta-Guest-Checkout-INV20267.pdf.
    number.removeIf([](QChar c) {
        return !((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-');
    });
    const QString kind = isInvoice(document) ? QStringLiteral("Guest-Checkout") : QStringLiteral("Guest-Checkin");
    return QStringLiteral("Rivanta-") + kind + u'-' + number + QStringLiteral(".pdf");
}

QString HotelDocumentService::shareSubject(const Json &document)
{
    return titleFor(typeOf(document)) + u' ' + displayText(IssuedDocumentView(document).number());
}

QString HotelDocumentService::verificationUri(const Json &document)
{
    std::string base = RIVANTA_VERIFY_BASE_URL;
    // Trailing slashes go so that exactly one stands before verify.html, however the build wrote
    // the base.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    base += "/verify.html";
    const QString guest = displayText(IssuedDocumentView(document).guest());
    // Builds the complete link around a given guest value, so the same code yields the full link,
    // the length without a name and the shortened link.
    auto link = [&](const QString &guestValue) {
        const std::pair<const char *, QString> parameters[] = {
            {"type", isInvoice(document) ? QStringLiteral("checkout") : QStringLiteral("checkin")},
            {"guest", guestValue},
            {"document", displayText(IssuedDocumentView(document).number())},
            {"booking", displayText(IssuedDocumentView(document).bookingNumber())},
        };
        std::string uri = base;
        char separator = '?';
        for (const auto &[key, value] : parameters) {
            uri += separator;
            uri += key;
            uri += '=';
            uri += encodeQueryValue(value.toUtf8());
            separator = '&';
        }
        return uri;
    };
    std::string uri = link(guest);
    // The printed code has a size limit; a very long name gives way, the keys that identify the
    // document never do.
    const std::size_t capacity = qrByteCapacity();
    // The link with an empty guest gives the fixed cost, and the rest of the capacity is the
    // name's budget: with a capacity of 300 and 180 bytes fixed, 120 remain, or 20 Arabic letters
    // at 6 bytes each. The comparison before the subtraction matters because size_t would wrap to
    // a huge budget; with no room left the guest value becomes empty.
    if (uri.size() > capacity) {
        const std::size_t others = link(QString()).size();
        uri = link(guestWithin(guest, capacity > others ? capacity - others : 0));
    }
    return QString::fromStdString(uri);
}

ChannelRequest HotelDocumentService::saveRequest(const QByteArray &bytes, const Json &document)
{
    // The keys "fileName" and "bytes" are part of the message the host receives, so renaming one
    // here changes that contract.
    return {QString::fromLatin1(documentsChannel), QString::fromLatin1(savePdfMethod),
            QVariantMap{{QStringLiteral("fileName"), fileName(document)}, {QStringLiteral("bytes"), bytes}}};
}

namespace {

// Only a path counts as saved; a null (or an empty text) is the user's cancel.
std::optional<QString> savedPath(const MethodReply &reply)
{
    switch (reply.kind) {
    case MethodReply::Success:
        break;
    case MethodReply::Error:
        throw DocumentError("the host could not save the PDF: " + (reply.code + u' ' + reply.message).toStdString());
    case MethodReply::NotImplemented:
        throw DocumentError("the host does not save PDF files");
    }
    // Checked before the type, otherwise a null reply, which is not a QString, would be reported
    // as an error instead of a cancel.
    if (reply.value.isNull() || !reply.value.isValid())
        return std::nullopt;
    if (reply.value.typeId() != QMetaType::QString)
        throw DocumentError(std::string("the host answered a save with a ") + reply.value.typeName());
    const QString path = reply.value.toString();
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

}  // namespace

QFuture<std::optional<QString>> HotelDocumentService::save(const QByteArray &bytes, const Json &document)
{
    // Shared ownership keeps the promise alive after this function returns, until the reply
    // arrives and the continuation has used it.
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    const ChannelRequest request = saveRequest(bytes, document);
    // The continuation takes the future rather than its value, so it also runs when the call
    // itself failed; result() then rethrows inside the try block.
    MethodChannel::invoke(request.channel, request.method, request.arguments)
        .then([promise](const QFuture<MethodReply> &reply) {
            // DocumentError is caught first because it is itself a std::exception and passes on
            // unchanged; other standard exceptions are wrapped, so the caller has one type to
            // handle.
            try {
                promise->addResult(savedPath(reply.result()));
            } catch (const DocumentError &) {
                promise->setException(std::current_exception());
            } catch (const std::exception &error) {
                promise->setException(std::make_exception_ptr(DocumentError(error.what())));
            }
            // Needed after a result and after an exception alike, since the caller's future
            // completes only here.
            promise->finish();
        });
    return promise->future();
}

// A null or unreadable time stamp prints as "-". Day and time come from the same local value, so
// they agree with each other.
QString HotelDocumentService::_formattedDate(const Json &value)
{
    const std::optional<std::int64_t> micros = value.is_null() ? std::nullopt : parseTimeStamp(textOf(value));
    if (!micros)
        return QStringLiteral("-");
    const QDateTime local = localDateTime(*micros);
    const QDate date = local.date();
    const QTime time = local.time();
    return QString::asprintf("%02d/%02d/%04d - %02d:%02d", date.day(), date.month(), date.year(), time.hour(),
                             time.minute());
}

// The same figure and currency text as printedAmount, but without the left-to-right isolate around
// the digits.
QString HotelDocumentService::_money(const Json &value)
{
    return groupedNumber(wholeAmount(value)) + QStringLiteral(" د.ع");
}

QByteArray HotelDocumentService::build(const Json &document)
{
    return build(document, assetPath(QStringLiteral("fonts/Cairo.ttf")));
}

QByteArray HotelDocumentService::build(const Json &document, const QString &fontFile, PdfText text)
{
    DocumentFonts fonts{fontFile, {}};
    // Fallback faces are looked up in the main font's own folder and listed only if present, so a
    // missing one does not reach the renderer.
    const QDir folder = QFileInfo(fontFile).dir();
    for (const char *name : fallbackFontFiles)
        if (folder.exists(QString::fromLatin1(name)))
            fonts.fallbacks.append(folder.filePath(QString::fromLatin1(name)));

    const IssuedDocumentView issued(document);
    const bool invoice = isInvoice(document);
    const QString number = displayText(IssuedDocumentView(document).number());

    DocumentPage page;
    page.hotelName = displayText(issued.hotelName());
    // Trimming turns a blank-only field into an empty one, which DocumentPage takes as "leave this
    // line out"; the next three fields rely on the same rule.
    page.hotelAddress = displayText(issued.hotelAddress()).trimmed();
    page.hotelPhone = displayText(issued.hotelPhone()).trimmed();
    page.hotelEmail = displayText(issued.hotelEmail()).trimmed();
    page.note = displayText(issued.hotelNote()).trimmed();
    page.qrText = verificationUri(document).toStdString();
    page.title = titleFor(typeOf(document));
    page.numberLine = QStringLiteral("رقم المستند: ") + isolated(number) + QStringLiteral("    |    تاريخ الإصدار: ") +
                      isolated(_formattedDate(IssuedDocumentView(document).issuedAt()));
    page.detailsHeading = invoice ? QStringLiteral("تفاصيل الإقامة") : QStringLiteral("بيانات الحجز");
    page.detailRows = {
        {QStringLiteral("رقم الحجز"), displayText(IssuedDocumentView(document).bookingNumber())},
        {QStringLiteral("اسم النزيل"), displayText(IssuedDocumentView(document).guest())},
        {QStringLiteral("رقم الهاتف"), displayText(IssuedDocumentView(document).phone())},
        {QStringLiteral("رقم الغرفة"), displayText(IssuedDocumentView(document).room())},
        {QStringLiteral("تاريخ الدخول"), _formattedDate(IssuedDocumentView(document).checkin())},
    };
    // On a receipt the amount heading and rows stay empty together, as DocumentPage expects.
    if (invoice) {
        page.detailRows.push_back({QStringLiteral("تاريخ المغادرة"), _formattedDate(IssuedDocumentView(document).checkout())});
        page.amountHeading = QStringLiteral("تفاصيل المبلغ");
        page.amountRows = {
            {QStringLiteral("عدد الأيام"), displayText(IssuedDocumentView(document).days())},
            {QStringLiteral("سعر اليوم"), printedAmount(IssuedDocumentView(document).rate())},
            {QStringLiteral("الإجمالي"), printedAmount(IssuedDocumentView(document).total())},
            {QStringLiteral("المبلغ المدفوع"), printedAmount(IssuedDocumentView(document).paid())},
        };
        // What is still owed, from the printed figures so that the three rows add up.
        std::int64_t remaining = 0;
        // Both figures are rounded before subtracting: a total of 100.5 prints as 101, 50.4 paid
        // prints as 50, and 51 remains. The row is left out when the stay is paid in full or
        // overpaid, or when the difference does not fit in int64.
        if (!__builtin_sub_overflow(wholeAmount(IssuedDocumentView(document).total()), wholeAmount(IssuedDocumentView(document).paid()),
                                    &remaining) &&
            remaining > 0)
            page.amountRows.push_back({QStringLiteral("المبلغ المتبقي"), printedAmount(Json(remaining))});
    }

    // The creation time in the file's properties is the moment of this build, separate from the
    // issue date printed on the page.
    const DocumentInfo info{page.title + u' ' + number, QStringLiteral("Rivanta from Qorvix"),
                            QStringLiteral("Rivanta"), QDateTime::currentDateTime()};
    return renderDocumentPdf(page, info, fonts, text);
}

}  // namespace rivanta
