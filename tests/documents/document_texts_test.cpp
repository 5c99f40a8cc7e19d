// The texts that a document prints or is named by, without building a PDF.

#include "document_records.h"
#include "documents/document_page.h"
#include "documents/hotel_documents.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace rivanta {
namespace {

using test::invoiceRecord;
using test::receiptRecord;

TEST(DocumentMoney, PrintsWholeDinarsAndReadsWhatItCan)
{
    struct Case {
        Json value;
        const char *printed;
    };
    // Halves go away from zero: 12500.5 gives 12,501, where rounding to even would give 12,500.
    // Text may have spaces around it but no group separators, so "7,500" reads as 0. The last
    // value is 2^53 + 1, which a double cannot hold, so a whole number must not pass through
    // floating point on its way to the text.
    const Case cases[] = {
        {25000, "25,000 د.ع"},
        {"7500", "7,500 د.ع"},
        {" 7500 ", "7,500 د.ع"},
        {0, "0 د.ع"},
        {999, "999 د.ع"},
        {1000000, "1,000,000 د.ع"},
        {-1500, "-1,500 د.ع"},
        {12500.5, "12,501 د.ع"},
        {"12499.5", "12,500 د.ع"},
        {Json(), "0 د.ع"},
        {"abc", "0 د.ع"},
        {"7,500", "0 د.ع"},
        {"", "0 د.ع"},
        {true, "0 د.ع"},
        {Json::array({5}), "0 د.ع"},
        {9007199254740993, "9,007,199,254,740,993 د.ع"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(compactJson(c.value));
        EXPECT_EQ(HotelDocumentService::_money(c.value).toStdString(), c.printed);
    }
}

TEST(DocumentDate, PrintsLocalDayAndMinuteOrADash)
{
    struct Case {
        Json value;
        const char *printed;
    };
    // Seconds are cut off, not rounded, so 14:07:59.999123 stays at 14:07. A date without a time
    // prints midnight, and a day that does not exist, such as 30 February, gives the dash.
    const Case cases[] = {
        {"2026-03-05T14:07:00.000", "05/03/2026 - 14:07"},
        {"2026-03-05T14:07:59.999123", "05/03/2026 - 14:07"},
        {"2026-03-05 09:05", "05/03/2026 - 09:05"},
        {"2026-12-31", "31/12/2026 - 00:00"},
        {"not a date", "-"},
        {"2026-02-30T10:00:00", "-"},
        {"", "-"},
        {Json(), "-"},
        {20260305, "05/03/2026 - 00:00"},  // a number is read by its text, here the basic form
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(compactJson(c.value));
        EXPECT_EQ(HotelDocumentService::_formattedDate(c.value).toStdString(), c.printed);
    }
}

// Changes TZ for the whole process while the object lives, then puts back the earlier state. No
// other thread may read the environment or work with local time in the meantime.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char *zone)
    {
        // The pointer from getenv may become invalid once setenv changes the variable, so the text
        // is copied first.
        if (const char *old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        // setenv changes only the variable; tzset makes the C library read it again.
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all. That differs from TZ being set to an empty string, so the
    // destructor has to tell the two apart.
    std::optional<std::string> m_old;
};

TEST(DocumentDate, InstantWithZoneIsShownInLocalTime)
{
    // In this notation the offset counts westwards, so -3 means three hours ahead of UTC: 11:07Z
    // becomes 14:07, and 23:30 passes midnight to 02:30 on the next day. The object needs a name,
    // as a temporary would restore the zone before the checks run.
    const ScopedTimeZone baghdad("<+03>-3");
    EXPECT_EQ(HotelDocumentService::_formattedDate("2026-03-05T11:07:00Z").toStdString(), "05/03/2026 - 14:07");
    EXPECT_EQ(HotelDocumentService::_formattedDate("2026-03-05T23:30:00+00:00").toStdString(), "06/03/2026 - 02:30");
}

TEST(DocumentLink, QueryKeepsItsOrderAndEncoding)
{
    const std::string page = std::string(RIVANTA_VERIFY_BASE_URL) + "/verify.html?";
    // rfind with position 0 looks only at the start, so this is a prefix test.
    ASSERT_EQ(page.rfind("https://", 0), 0u);

    Json latin = receiptRecord();
    latin["guest"] = "Ali Hasan";
    Json arabic = invoiceRecord();
    arabic["guest"] = "علي";
    Json reserved = receiptRecord();
    // A type other than "invoice" is expected to give a check-in link.
    reserved["type"] = "refund";
    reserved["guest"] = "a&b=c/d?e+f%g~h_i.j-k";
    const Json bare = {{"type", "invoice"}};

    struct Case {
        const char *name;
        Json document;
        const char *query;
    };
    // The query is compared as one string, so the order of the keys counts. Since a space is
    // written as a plus, a real plus has to become %2B. Absent fields keep their key with an empty
    // value.
    const Case cases[] = {
        {"receipt, space as plus", latin, "type=checkin&guest=Ali+Hasan&document=R-2026-00001&booking=B-2026-1234567"},
        {"invoice, Arabic as UTF-8 bytes", arabic,
         "type=checkout&guest=%D8%B9%D9%84%D9%8A&document=I-2026-00007&booking=B-2026-1234567"},
        {"other type, reserved characters", reserved,
         "type=checkin&guest=a%26b%3Dc%2Fd%3Fe%2Bf%25g~h_i.j-k&document=R-2026-00001&booking=B-2026-1234567"},
        {"keys absent", bare, "type=checkout&guest=&document=&booking="},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HotelDocumentService::verificationUri(c.document).toStdString(), page + c.query);
    }
}

TEST(DocumentLink, VeryLongGuestGivesWayBetweenCharactersAndTheOtherKeysStayWhole)
{
    // Version 11 at level L holds 321 bytes (ISO/IEC 18004, table 7).
    ASSERT_EQ(qrByteCapacity(), 321u);
    // Only the guest's name between these two parts may be shortened.
    const std::string start = std::string(RIVANTA_VERIFY_BASE_URL) + "/verify.html?type=checkout&guest=";
    const std::string end = "&document=I-2026-00007&booking=B-2026-1234567";
    // Does not match a percent sign without its two hex digits, which is what a cut inside an
    // escape would leave.
    static const QRegularExpression encoded("^([A-Za-z0-9._~+-]|%[0-9A-F]{2})*$");

    struct Case {
        const char *name;
        QString unit;  // repeated to a few hundred characters
    };
    const Case cases[] = {
        {"Kurdish name", "ڕێبوار "},
        {"percent signs", "a%"},
        {"accents as combining marks", "e\u0301"},
        {"emoji with a skin tone", "\U0001F44D\U0001F3FD"},
        {"spaces at the cut", "ا  "},
        {"Latin letters", "a"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // size() counts UTF-16 units: the emoji with its skin tone takes 4 and is repeated 150
        // times. Each case comes to at least 595 units, too many to fit even at one byte each.
        const QString guest = c.unit.repeated(600 / c.unit.size());
        Json document = invoiceRecord();
        document["guest"] = guest.toStdString();
        const std::string link = HotelDocumentService::verificationUri(document).toStdString();
        EXPECT_LE(link.size(), qrByteCapacity());
        ASSERT_EQ(link.rfind(start, 0), 0u) << link;
        // Without this check a short link would make the unsigned subtraction for the value's
        // length wrap around.
        ASSERT_GE(link.size(), start.size() + end.size());
        ASSERT_EQ(link.substr(link.size() - end.size()), end) << link;

        const std::string value = link.substr(start.size(), link.size() - start.size() - end.size());
        ASSERT_TRUE(encoded.match(QString::fromStdString(value)).hasMatch()) << value;
        // Pluses must become spaces before the escapes are decoded. Done afterwards, a real plus
        // that came from %2B would turn into a space as well.
        const QByteArray bytes = QByteArray::fromPercentEncoding(QByteArray::fromStdString(value).replace('+', ' '));
        const QString kept = QString::fromUtf8(bytes);
        // fromUtf8 puts a replacement character where a sequence is broken, so the bytes no longer
        // match when encoded again.
        EXPECT_EQ(kept.toUtf8(), bytes) << "a UTF-8 sequence was cut";
        ASSERT_FALSE(kept.isEmpty());
        EXPECT_TRUE(guest.startsWith(kept));
        EXPECT_FALSE(kept.back().isSpace());
        // Runs over the full name, since the end of the kept part would count as a boundary of
        // that part wherever the cut fell.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, guest);
        graphemes.setPosition(kept.size());
        EXPECT_TRUE(graphemes.isAtBoundary()) << "a letter lost its marks";

        // Shortened no more than needed: the next character would not have fitted.
        qsizetype next = kept.size();
        // Spaces at the cut are dropped from the link, so some might still have fitted. The next
        // candidate is therefore those spaces together with the character after them.
        while (next < guest.size() && guest[next].isSpace())
            ++next;
        graphemes.setPosition(next);
        next = graphemes.toNextBoundary();
        // A space is excluded from escaping and so counts as one byte, like the plus in the link.
        // Counted as %20 it would add three and make the check below too easy to pass.
        const std::string withNext =
            QUrl::toPercentEncoding(guest.mid(kept.size(), next - kept.size()), "-._~ ").toStdString();
        EXPECT_GT(link.size() + withNext.size(), qrByteCapacity());
    }
}

TEST(DocumentNames, FileNameTitleAndSubject)
{
    struct Case {
        Json type;
        Json number;
        const char *fileName;
        const char *subject;
    };
    // The file name loses the space, slash, Arabic letter and dot of the third number but keeps
    // hyphens, while the subject shows the number unchanged. The type is case sensitive, so
    // "Invoice" counts as a check-in.
    const Case cases[] = {
        {"receipt", "R-2026-00001", "Rivanta-Guest-Checkin-R-2026-00001.pdf", "تسجيل دخول النزيل R-2026-00001"},
        {"invoice", "I-2026-00007", "Rivanta-Guest-Checkout-I-2026-00007.pdf", "تسجيل خروج النزيل I-2026-00007"},
        {"invoice", "I 2026/0007ب.x", "Rivanta-Guest-Checkout-I20260007x.pdf", "تسجيل خروج النزيل I 2026/0007ب.x"},
        {"Invoice", "R-1", "Rivanta-Guest-Checkin-R-1.pdf", "تسجيل دخول النزيل R-1"},
        {Json(), Json(), "Rivanta-Guest-Checkin-.pdf", "تسجيل دخول النزيل "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(compactJson(c.number));
        const Json document = {{"type", c.type}, {"number", c.number}};
        EXPECT_EQ(HotelDocumentService::fileName(document).toStdString(), c.fileName);
        EXPECT_EQ(HotelDocumentService::shareSubject(document).toStdString(), c.subject);
    }
    EXPECT_EQ(HotelDocumentService::titleFor("invoice").toStdString(), "تسجيل خروج النزيل");
    EXPECT_EQ(HotelDocumentService::titleFor("receipt").toStdString(), "تسجيل دخول النزيل");
}

TEST(DocumentSave, RequestCarriesNameAndTheSameBytes)
{
    // 9 bytes up to the line break, the zero and 6 letters make 16.
    const QByteArray bytes("%PDF-1.5\n\0binary", 16);
    // Builds the request without sending it, so this test needs neither a handler nor an event
    // loop.
    const ChannelRequest request = HotelDocumentService::saveRequest(bytes, invoiceRecord());
    EXPECT_EQ(request.channel, "rivanta/documents");
    EXPECT_EQ(request.method, "savePdf");
    EXPECT_EQ(request.arguments.size(), 2);
    EXPECT_EQ(request.arguments.value("fileName").toString(), "Rivanta-Guest-Checkout-I-2026-00007.pdf");
    EXPECT_EQ(request.arguments.value("bytes").toByteArray(), bytes);
}

}  // namespace
}  // namespace rivanta
