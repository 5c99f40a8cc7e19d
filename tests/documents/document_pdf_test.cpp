// The written PDF, read back with poppler (info, fonts, text and its place on the page) and zbar.

#include "document_records.h"
#include "documents/hotel_documents.h"
#include "pdf_probe.h"

#include <QFile>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace rivanta {
namespace {

using test::containsLoosely;
using test::findLine;
using test::findLoosely;
using test::invoiceRecord;
using test::PdfLine;
using test::receiptRecord;

constexpr double rightMargin = 595.2756 - 38;
constexpr double leftMargin = 38;
constexpr double bottomMargin = 841.8898 - 28;

// The first font map makes Pango load the machine's fontconfig setup on a thread of its own, and
// fontconfig keeps that until FcFini. Loading it before, and releasing it after all tests, keeps
// the leak checker's report to what documents themselves leave behind.
class FontconfigSetup : public ::testing::Environment {
public:
    static void load()
    {
        static const bool loaded = FcInit();
        s_loaded = loaded;
    }
    void TearDown() override
    {
        if (s_loaded)
            FcFini();
    }

private:
    static inline bool s_loaded = false;
};
[[maybe_unused]] const auto *const fontconfigSetup = ::testing::AddGlobalTestEnvironment(new FontconfigSetup);

class DocumentPdf : public ::testing::Test {
protected:
    void SetUp() override { FontconfigSetup::load(); }

    std::string write(const Json &document)
    {
        const std::string path = m_dir.filePath(QString("document-%1.pdf").arg(++m_written)).toStdString();
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::WriteOnly) || file.write(HotelDocumentService::build(document)) < 0)
            throw std::runtime_error("cannot write " + path);
        return path;
    }

    std::string workDir() const { return m_dir.path().toStdString(); }

private:
    QTemporaryDir m_dir;
    int m_written = 0;
};

// Texts in reading order, each found after the one before it.
void expectInOrder(const std::string &text, const std::vector<std::string> &expected)
{
    std::size_t from = 0;
    for (const std::string &part : expected) {
        const std::size_t at = findLoosely(text, part, from);
        EXPECT_NE(at, std::string::npos) << "missing, or out of order: " << part << "\nin:\n" << text;
        if (at != std::string::npos)
            from = at + 1;
    }
}

TEST_F(DocumentPdf, DocumentInformationAndEmbeddedFont)
{
    for (const Json &document : {receiptRecord(), invoiceRecord()}) {
        const std::string pdf = write(document);
        SCOPED_TRACE(document["type"].get<std::string>());
        auto info = test::pdfInfo(pdf);
        EXPECT_EQ(info["Pages"], "1");
        EXPECT_EQ(info["Page size"], "595.276 x 841.89 pts (A4)");
        EXPECT_EQ(info["Page rot"], "0");
        EXPECT_EQ(info["PDF version"], "1.5");
        EXPECT_EQ(info["Title"], HotelDocumentService::shareSubject(document).toStdString());
        EXPECT_EQ(info["Author"], "Rivanta from Qorvix");
        EXPECT_EQ(info["Creator"], "Rivanta");
        EXPECT_FALSE(info["CreationDate"].empty());

        // Regular and the bold drawn from it: every font is the embedded Cairo, never a system font.
        const auto fonts = test::pdfFonts(pdf);
        ASSERT_FALSE(fonts.empty());
        for (const test::PdfFont &font : fonts) {
            EXPECT_NE(font.name.find("Cairo"), std::string::npos) << font.name;
            EXPECT_TRUE(font.embedded) << font.name;
        }
    }
}

TEST_F(DocumentPdf, ReceiptHasFiveBookingRowsAndInvoiceAddsCheckoutAndAmounts)
{
    struct Case {
        const char *name;
        Json document;
        std::vector<std::string> inOrder;  // a row is its label followed by its value
        std::vector<std::string> absent;
    };
    const std::vector<Case> cases = {
        {"receipt",
         receiptRecord(),
         {"تسجيل دخول النزيل", "رقم المستند", "R-2026-00001", "بيانات الحجز", "رقم الحجز B-2026-1234567",
          "اسم النزيل أحمد علي حسن", "رقم الهاتف 0780 555 1234", "رقم الغرفة 204", "تاريخ الدخول 05/03/2026 - 14:07"},
         {"تاريخ المغادرة", "تفاصيل الإقامة", "تفاصيل المبلغ", "عدد الأيام", "سعر اليوم", "الإجمالي", "د.ع"}},
        {"invoice",
         invoiceRecord(),
         {"تسجيل خروج النزيل", "رقم المستند", "I-2026-00007", "تفاصيل الإقامة", "رقم الحجز B-2026-1234567",
          "اسم النزيل أحمد علي حسن", "رقم الهاتف 0780 555 1234", "رقم الغرفة 204", "تاريخ الدخول 05/03/2026 - 14:07",
          "تاريخ المغادرة 08/03/2026 - 11:30", "تفاصيل المبلغ", "عدد الأيام 3", "سعر اليوم 25,000 د.ع",
          "الإجمالي 75,000 د.ع", "المبلغ المدفوع 50,000 د.ع"},
         {"بيانات الحجز"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = test::pdfText(write(c.document));
        expectInOrder(text, c.inOrder);
        for (const std::string &missing : c.absent)
            EXPECT_FALSE(containsLoosely(text, missing)) << missing;
        // The issue time on the number line, exactly as formatted.
        EXPECT_NE(text.find(HotelDocumentService::_formattedDate(c.document["issuedAt"]).toStdString()),
                  std::string::npos);
    }
}

TEST_F(DocumentPdf, UnreadableAmountsAndDatesPrintZeroAndDash)
{
    Json document = invoiceRecord();
    document["rate"] = "7500";
    document["total"] = "abc";
    document.erase("paid");
    document["issuedAt"] = "soon";
    document["checkout"] = nullptr;
    const std::string text = test::pdfText(write(document));
    expectInOrder(text, {"تاريخ الإصدار", "-", "تاريخ المغادرة -", "سعر اليوم 7,500 د.ع", "الإجمالي 0 د.ع",
                         "المبلغ المدفوع 0 د.ع"});
    EXPECT_EQ(text.find("08/03/2026"), std::string::npos);
}

TEST_F(DocumentPdf, HotelBlockShowsOnlyTheContactLinesThatAreFilled)
{
    // Everything above the title belongs to the header row.
    auto headerLines = [](const std::vector<PdfLine> &lines) {
        std::vector<PdfLine> header;
        const PdfLine *title = findLine(lines, "تسجيل دخول النزيل");
        for (const PdfLine &line : lines)
            if (title && line.bottom <= title->top)
                header.push_back(line);
        return header;
    };
    auto withHotel = [](const char *phone, const char *address, const char *email) {
        Json document = receiptRecord();
        document["hotel"]["phone"] = phone;
        document["hotel"]["address"] = address;
        document["hotel"]["email"] = email;
        return document;
    };

    const auto full = headerLines(test::pdfLines(write(withHotel("07701234567", "بغداد", "info@palm-hotel.iq"))));
    const auto phoneOnly = headerLines(test::pdfLines(write(withHotel("07701234567", "  ", ""))));
    const auto emailOnly = headerLines(test::pdfLines(write(withHotel(" ", "", "info@palm-hotel.iq"))));

    ASSERT_EQ(full.size(), 4u);
    ASSERT_EQ(phoneOnly.size(), 2u);
    ASSERT_EQ(emailOnly.size(), 2u);
    EXPECT_TRUE(containsLoosely(full[0].text, "فندق النخيل"));
    EXPECT_TRUE(containsLoosely(phoneOnly[0].text, "فندق النخيل"));
    EXPECT_TRUE(containsLoosely(phoneOnly[1].text, "الهاتف"));
    EXPECT_NE(phoneOnly[1].text.find("07701234567"), std::string::npos);
    EXPECT_TRUE(containsLoosely(emailOnly[1].text, "البريد"));
    EXPECT_NE(emailOnly[1].text.find("info@palm-hotel.iq"), std::string::npos);
    // Alone, the e-mail line takes the phone line's place: no gap is left for the missing phone.
    EXPECT_NEAR(emailOnly[1].top, phoneOnly[1].top, 0.01);
}

TEST_F(DocumentPdf, QrCodeHoldsTheVerificationLink)
{
    Json spaced = invoiceRecord();
    spaced["guest"] = "Sara Al-Amin";
    for (const Json &document : {receiptRecord(), invoiceRecord(), spaced}) {
        SCOPED_TRACE(compactJson(document["guest"]));
        EXPECT_EQ(test::qrText(write(document), workDir()),
                  HotelDocumentService::verificationUri(document).toStdString());
    }
}

TEST_F(DocumentPdf, UserTextIsPrintedAsTypedNotAsMarkup)
{
    Json document = receiptRecord();
    document["guest"] = "<b>Sam</b> &amp; Co";
    document["hotel"]["name"] = "Tom & Jerry's <i>Inn</i> Hotel";
    const std::string text = test::pdfText(write(document));
    EXPECT_NE(text.find("<b>Sam</b> &amp; Co"), std::string::npos) << text;
    EXPECT_NE(text.find("Tom & Jerry's <i>Inn</i> Hotel"), std::string::npos) << text;
}

TEST_F(DocumentPdf, LayoutSitsAtTheRightAndTheTitleIsCentred)
{
    const auto lines = test::pdfLines(write(receiptRecord()));
    const PdfLine *name = findLine(lines, "فندق النخيل");
    const PdfLine *heading = findLine(lines, "بيانات الحجز");
    const PdfLine *label = findLine(lines, "رقم الحجز");
    const PdfLine *value = findLine(lines, "B-2026-1234567");
    const PdfLine *title = findLine(lines, "تسجيل دخول النزيل");
    ASSERT_TRUE(name && heading && label && value && title);
    EXPECT_NEAR(name->right, rightMargin, 0.5);
    EXPECT_NEAR(heading->right, rightMargin, 0.5);
    // Box border, row padding, label cell and the gap before the value.
    EXPECT_NEAR(label->right, rightMargin - 0.7 - 12, 0.5);
    EXPECT_NEAR(value->right, rightMargin - 0.7 - 12 - 108 - 12, 0.5);
    EXPECT_NEAR((title->left + title->right) / 2, (leftMargin + rightMargin) / 2, 0.5);
}

TEST_F(DocumentPdf, ReceiptNoteIsPrintedAboveTheFooterWhenFilled)
{
    struct Case {
        const char *name;
        Json note;
        bool printed;
    };
    const Case cases[] = {
        {"note", "  شكراً لزيارتكم  ", true},
        {"blank note", "   ", false},
        {"no note", Json(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json document = receiptRecord();
        if (c.note.is_null())
            document["hotel"].erase("receiptNote");
        else
            document["hotel"]["receiptNote"] = c.note;
        const auto lines = test::pdfLines(write(document));
        const PdfLine *lastRow = findLine(lines, "تاريخ الدخول");
        const PdfLine *footer = findLine(lines, "Qorvix");
        ASSERT_TRUE(lastRow && footer);
        std::vector<PdfLine> between;
        for (const PdfLine &line : lines)
            if (line.top > lastRow->bottom && line.bottom < footer->top)
                between.push_back(line);
        ASSERT_EQ(between.size(), c.printed ? 1u : 0u);
        if (c.printed) {
            EXPECT_TRUE(containsLoosely(between[0].text, "شكراً لزيارتكم"));
            EXPECT_NEAR((between[0].left + between[0].right) / 2, (leftMargin + rightMargin) / 2, 0.5);
        }
    }
}

TEST_F(DocumentPdf, LongTextsStayInTheirBoxesAndTheFooterAtTheBottom)
{
    Json crowded = invoiceRecord();
    std::string longName;
    for (int i = 0; i < 15; ++i)
        longName += "عبد الرحمن بن محمد ";
    crowded["guest"] = longName;
    crowded["phone"] = std::string(300, '7');
    crowded["hotel"]["name"] = "فندق " + longName;
    crowded["hotel"]["address"] = longName + longName;
    crowded["hotel"]["email"] = std::string(200, 'm') + "@example.com";
    std::string note;
    for (int i = 0; i < 40; ++i)
        note += "Thank you for staying with us. ";
    crowded["hotel"]["receiptNote"] = note;

    std::vector<double> footerBottoms;
    for (const Json &document : {receiptRecord(), crowded}) {
        SCOPED_TRACE(compactJson(document["number"]));
        const std::string pdf = write(document);
        EXPECT_EQ(test::pdfInfo(pdf)["Pages"], "1");
        const auto lines = test::pdfLines(pdf);
        ASSERT_FALSE(lines.empty());
        const PdfLine &footer = lines.back();
        ASSERT_NE(footer.text.find("Qorvix"), std::string::npos);
        EXPECT_LE(footer.bottom, bottomMargin + 0.5);
        footerBottoms.push_back(footer.bottom);

        std::size_t noteLines = 0;
        double noteTop = footer.top;
        double bodyBottom = 0;
        for (const PdfLine &line : lines) {
            EXPECT_GE(line.left, leftMargin - 0.5) << line.text;
            EXPECT_LE(line.right, rightMargin + 0.5) << line.text;
            if (&line == &footer)
                continue;
            if (line.text.find("Thank") != std::string::npos) {
                ++noteLines;
                noteTop = std::min(noteTop, line.top);
            } else {
                bodyBottom = std::max(bodyBottom, line.bottom);
            }
        }
        EXPECT_LE(noteLines, 3u);
        EXPECT_LT(bodyBottom, noteTop);
    }
    EXPECT_NEAR(footerBottoms[0], footerBottoms[1], 0.01);
}

TEST_F(DocumentPdf, BuildsOnSeveralThreadsAtOnce)
{
    const Json document = invoiceRecord();
    std::vector<QByteArray> built(4);
    std::vector<std::thread> threads;
    for (QByteArray &bytes : built)
        threads.emplace_back([&bytes, &document] { bytes = HotelDocumentService::build(document); });
    for (std::thread &thread : threads)
        thread.join();
    const std::string expected = test::pdfText(write(document));
    for (const QByteArray &bytes : built) {
        const std::string path = workDir() + "/threaded.pdf";
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        EXPECT_EQ(test::pdfText(path), expected);
    }
}

TEST(DocumentBuild, FailsWithoutAReadableFont)
{
    QTemporaryDir dir;
    const QString notAFont = dir.filePath("Cairo.ttf");
    QFile file(notAFont);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a font");
    file.close();
    for (const QString &font : {dir.filePath("missing.ttf"), notAFont}) {
        SCOPED_TRACE(font.toStdString());
        EXPECT_THROW(HotelDocumentService::build(receiptRecord(), font), DocumentError);
    }
}

}  // namespace
}  // namespace rivanta
