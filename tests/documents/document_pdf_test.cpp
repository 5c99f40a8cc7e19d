// The written PDF, read back with poppler (info, fonts, text and its place on the page) and zbar.

#include "document_records.h"
#include "fontconfig_setup.h"
#include "common/assets.h"
#include "documents/document_page.h"
#include "documents/hotel_documents.h"
#include "pdf_probe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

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

// The layout limits in points on an A4 page, whose size is 595.2756 x 841.8898: the printable
// width runs from 38 to 557.2756, and the lowest text may reach 813.8898. Vertical positions grow
// downwards from the top of the page, so a smaller top means higher up.
constexpr double rightMargin = 595.2756 - 38;
constexpr double leftMargin = 38;
constexpr double bottomMargin = 841.8898 - 28;

using test::FontconfigSetup;
// The variable exists only so that the registration runs during static initialisation, before the
// test runner starts. GoogleTest takes ownership of the environment object, so it must not be
// deleted here.
[[maybe_unused]] const auto *const fontconfigSetup = ::testing::AddGlobalTestEnvironment(new FontconfigSetup);

// GoogleTest creates a new fixture object for each test, so each one gets its own temporary folder
// and its own file counter, and the folder is removed with everything in it when the test ends.
class DocumentPdf : public ::testing::Test {
protected:
    void SetUp() override { FontconfigSetup::load(); }

    // Builds the PDF and returns its path, which stays valid as long as the fixture lives. A
    // failure throws instead of using an ASSERT, because those can only be used in functions that
    // return void; GoogleTest reports the exception as a failure of the running test.
    std::string write(const Json &document)
    {
        // The counter is raised before use, so the first file is document-1.pdf. Distinct names
        // let one test keep several documents side by side.
        const std::string path = m_dir.filePath(QString("document-%1.pdf").arg(++m_written)).toStdString();
        QFile file(QString::fromStdString(path));
        // The document is built only once the file is open. QFile::write returns -1 on error,
        // hence the comparison with zero; the file is closed by its destructor as this function
        // returns, so callers read complete contents.
        if (!file.open(QIODevice::WriteOnly) || file.write(HotelDocumentService::build(document)) < 0)
            throw std::runtime_error("cannot write " + path);
        return path;
    }

    // The same temporary folder, handed to the helpers that turn a page into an image or read its
    // QR code.
    std::string workDir() const { return m_dir.path().toStdString(); }

private:
    QTemporaryDir m_dir;
    int m_written = 0;
};

// Texts in reading order, each found after the one before it.
void expectInOrder(const std::string &text, const std::vector<std::string> &expected)
{
    // The search position moves only when a part is found, so one missing text is reported once
    // and the parts after it are still checked from the last good position.
    std::size_t from = 0;
    for (const std::string &part : expected) {
        const std::size_t at = findLoosely(text, part, from);
        EXPECT_NE(at, std::string::npos) << "missing, or out of order: " << part << "\nin:\n" << text;
        // One past the start of the match, not past its end: the same occurrence cannot be counted
        // twice, while a following part may still begin inside the one just found.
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
        // The page that the margin constants are based on, here rounded to six significant digits.
        EXPECT_EQ(info["Page size"], "595.276 x 841.89 pts (A4)");
        EXPECT_EQ(info["Page rot"], "0");
        EXPECT_EQ(info["PDF version"], "1.5");
        EXPECT_EQ(info["Title"], HotelDocumentService::shareSubject(document).toStdString());
        EXPECT_EQ(info["Author"], "Rivanta from Qorvix");
        EXPECT_EQ(info["Creator"], "Rivanta");
        EXPECT_FALSE(info["CreationDate"].empty());

        // Regular and the bold drawn from it: every font is the embedded Cairo, never a system font.
        const auto fonts = test::pdfFonts(pdf);
        // Without this check the loop below would pass on an empty list and prove nothing.
        ASSERT_FALSE(fonts.empty());
        for (const test::PdfFont &font : fonts) {
            // A search within the name, not a comparison, because a font embedded as a subset
            // carries a tag of letters in front of its name.
            EXPECT_NE(font.name.find("Cairo"), std::string::npos) << font.name;
            EXPECT_TRUE(font.embedded) << font.name;
        }
    }
}

// The two kinds of document are checked both ways: what must appear, in order, and what must not.
// The receipt's absent list holds the headings and labels of the stay and amounts sections and
// even the currency sign, so a single stray amount fails it.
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
        // Order does not matter for absent texts, so each one is searched for in the whole page.
        for (const std::string &missing : c.absent)
            EXPECT_FALSE(containsLoosely(text, missing)) << missing;
        // The issue time on the number line, exactly as formatted.
        EXPECT_NE(text.find(HotelDocumentService::_formattedDate(c.document["issuedAt"]).toStdString()),
                  std::string::npos);
    }
}

// The remaining row shows total minus paid and appears only when that is above zero. For
// 46,900,000 due and 70,000 paid it must read 46,830,000; at 75,000 of 75,000, or when more was
// paid than due, there is no row.
TEST_F(DocumentPdf, InvoiceShowsWhatIsStillOwedUnderThePaidAmount)
{
    struct Case {
        const char *name;
        // Kept as Json so that a case can hold a number or a text; "75000" and "25000" as texts
        // must still be subtracted as numbers, giving 50,000.
        Json total, paid;
        const char *remaining;  // nullptr: no such row
    };
    const Case cases[] = {
        {"part paid", 46900000, 70000, "46,830,000"},
        {"nothing paid", 75000, 0, "75,000"},
        {"amounts stored as text", "75000", "25000", "50,000"},
        {"fully paid", 75000, 75000, nullptr},
        {"paid more than due", 75000, 100000, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json document = invoiceRecord();
        document["total"] = c.total;
        document["paid"] = c.paid;
        const std::string text = test::pdfText(write(document));
        if (c.remaining) {
            // The footer text comes last in the list, which pins the remaining row between the
            // paid amount and the foot of the page.
            expectInOrder(text, {"الإجمالي", "المبلغ المدفوع", std::string("المبلغ المتبقي ") + c.remaining + " د.ع",
                                 "Rivanta - From Qorvix"});
        } else {
            // The paid row and the footer are still required here, so an empty or broken page
            // cannot pass as one without the remaining row.
            EXPECT_FALSE(containsLoosely(text, "المبلغ المتبقي")) << text;
            expectInOrder(text, {"المبلغ المدفوع", "Rivanta - From Qorvix"});
        }
    }
    // A receipt has no amounts at all.
    EXPECT_FALSE(containsLoosely(test::pdfText(write(receiptRecord())), "المبلغ المتبقي"));
}

TEST_F(DocumentPdf, UnreadableAmountsAndDatesPrintZeroAndDash)
{
    // Each field is spoilt in a different way: the rate is a number stored as text and must print
    // as 7,500, the total is no number, the paid amount is missing, the issue date cannot be read
    // and the checkout is null. The amounts fall back to 0 and the dates to a dash.
    Json document = invoiceRecord();
    document["rate"] = "7500";
    document["total"] = "abc";
    document.erase("paid");
    document["issuedAt"] = "soon";
    document["checkout"] = nullptr;
    const std::string text = test::pdfText(write(document));
    expectInOrder(text, {"تاريخ الإصدار", "-", "تاريخ المغادرة -", "سعر اليوم 7,500 د.ع", "الإجمالي 0 د.ع",
                         "المبلغ المدفوع 0 د.ع"});
    // The checkout date that the unchanged invoice record prints must not turn up anywhere on the
    // page.
    EXPECT_EQ(text.find("08/03/2026"), std::string::npos);
}

TEST_F(DocumentPdf, HotelBlockShowsOnlyTheContactLinesThatAreFilled)
{
    // Everything above the title belongs to the header row.
    auto headerLines = [](const std::vector<PdfLine> &lines) {
        std::vector<PdfLine> header;
        // When the title is not found the result stays empty, and the size checks further down
        // then fail. A line belongs to the header if it ends at or above the top of the title.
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
    // Contact lines made only of spaces count as not filled, just like empty ones; the two reduced
    // cases use both forms.
    const auto phoneOnly = headerLines(test::pdfLines(write(withHotel("07701234567", "  ", ""))));
    const auto emailOnly = headerLines(test::pdfLines(write(withHotel(" ", "", "info@palm-hotel.iq"))));

    // The hotel's name and three contact lines make four, the name and one contact line make two.
    // These are ASSERTs because the checks below index into the lists and would read past the end
    // of a shorter one.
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
    // A Latin name with a space and a hyphen, next to the names in the ready-made records, so that
    // the link is compared for different kinds of characters. What the scanner reads must equal
    // the link character for character.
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
    // If the text were taken as markup, the tags would vanish and &amp; would shrink to a plain
    // ampersand. The searches below are exact for that reason: every typed character has to be on
    // the page.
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
    // All the lines are required before any of the pointers is used, since findLine gives a null
    // pointer for a text that is not on the page.
    ASSERT_TRUE(name && heading && label && value && title);
    EXPECT_NEAR(name->right, rightMargin, 0.5);
    EXPECT_NEAR(heading->right, rightMargin, 0.5);
    // Box border, row padding, label cell and the gap before the value.
    EXPECT_NEAR(label->right, rightMargin - 0.7 - 12, 0.5);
    // The page reads from right to left, so each distance is taken off the right margin: 557.28 -
    // 0.7 - 12 = 544.58 for the label, and a further 108 + 12 off that gives 424.58 for the value.
    EXPECT_NEAR(value->right, rightMargin - 0.7 - 12 - 108 - 12, 0.5);
    // The middle of the printable width, (38 + 557.28) / 2 = 297.64, which is also the middle of
    // the page because the side margins are equal.
    EXPECT_NEAR((title->left + title->right) / 2, (leftMargin + rightMargin) / 2, 0.5);
}

TEST_F(DocumentPdf, ReceiptNoteIsPrintedAboveTheFooterWhenFilled)
{
    struct Case {
        const char *name;
        // A null value stands for a record without the key at all, which the loop produces by
        // erasing it; that is a different input from a note of blanks.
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
        // Only lines that lie wholly below the last booking row and wholly above the footer are
        // collected, so anything printed in that gap is counted, not just the note.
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
    // Every text that could push the layout is overfilled at once: the guest's name has 285
    // characters, the phone 300 and the note 1,240. The plain receipt runs through the same loop
    // and serves as the reference for the footer's place.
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
        // The last line is taken as the footer, and the next check confirms it before its position
        // is used.
        const PdfLine &footer = lines.back();
        ASSERT_NE(footer.text.find("Qorvix"), std::string::npos);
        EXPECT_LE(footer.bottom, bottomMargin + 0.5);
        footerBottoms.push_back(footer.bottom);

        std::size_t noteLines = 0;
        // Starting from the footer's top means that in a document without a note the final
        // comparison still demands that the body ends above the footer.
        double noteTop = footer.top;
        double bodyBottom = 0;
        for (const PdfLine &line : lines) {
            EXPECT_GE(line.left, leftMargin - 0.5) << line.text;
            EXPECT_LE(line.right, rightMargin + 0.5) << line.text;
            // Compared by address, which works because both the loop variable and the footer are
            // references into the same list; a copied loop variable would never match.
            if (&line == &footer)
                continue;
            // Note lines are told apart from the body by a word that returns every 31 characters
            // of the note.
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
    // However full the page is, the footer must not move. Both entries exist at this point,
    // because a failed ASSERT in the loop would already have left the test.
    EXPECT_NEAR(footerBottoms[0], footerBottoms[1], 0.01);
}

// Letters that Cairo lacks come from the shipped Noto Sans Arabic; ordinary Arabic stays in Cairo
// (the ordinary documents above embed no other font).
TEST_F(DocumentPdf, KurdishLettersPrintFromTheFallbackFace)
{
    // The guest's name, the hotel's name and the address are all replaced, so the fallback is
    // exercised in different places and, through the hotel's name, in bold as well.
    Json document = invoiceRecord();
    document["guest"] = "ڕێبوار ئەحمەد";
    document["hotel"]["name"] = "هوتێلی ڕووناکی";  // bold
    document["hotel"]["address"] = "هەولێر - شەقامی گوڵان";
    const std::string pdf = write(document);
    const std::string text = test::pdfText(pdf);
    for (const char *expected : {"ڕێبوار ئەحمەد", "هوتێلی ڕووناکی", "هەولێر", "گوڵان"})
        EXPECT_TRUE(containsLoosely(text, expected)) << expected << "\nin:\n" << text;

    // The loop accepts either font, so this flag is needed to prove that the fallback was really
    // used; without it the test would pass with the main font alone.
    bool noto = false;
    for (const test::PdfFont &font : test::pdfFonts(pdf)) {
        EXPECT_TRUE(font.embedded) << font.name;
        EXPECT_TRUE(font.name.find("Cairo") != std::string::npos ||
                    font.name.find("NotoSansArabic") != std::string::npos)
            << font.name;
        noto = noto || font.name.find("NotoSansArabic") != std::string::npos;
    }
    EXPECT_TRUE(noto);
}

// Everything but the footer line sits above the footer rule, 8 points over the footer's text.
void expectNothingBelowTheFooterRule(const std::vector<PdfLine> &lines)
{
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller carries
    // on with its own checks.
    ASSERT_FALSE(lines.empty());
    const PdfLine &footer = lines.back();
    ASSERT_NE(footer.text.find("Qorvix"), std::string::npos) << footer.text;
    EXPECT_LE(footer.bottom, bottomMargin + 0.5);
    for (const PdfLine &line : lines) {
        if (&line == &footer)
            continue;
        // The 8 points are taken off the footer's top, and the comparison is strict: a line that
        // just reaches the rule already fails.
        EXPECT_LT(line.bottom, footer.top - 8) << line.text;
        EXPECT_GE(line.left, leftMargin - 0.5) << line.text;
        EXPECT_LE(line.right, rightMargin + 0.5) << line.text;
    }
}

// The note's lines: those between the last booking row and the footer.
std::vector<PdfLine> noteLines(const std::vector<PdfLine> &lines, const char *lastRow)
{
    std::vector<PdfLine> note;
    const PdfLine *row = findLine(lines, lastRow);
    // An unknown row or an empty page gives an empty list.
    if (!row || lines.empty())
        return note;
    // The footer is left out by its address as the last element, so the loop variable has to stay
    // a reference.
    for (const PdfLine &line : lines)
        if (line.top > row->bottom && &line != &lines.back())
            note.push_back(line);
    return note;
}

TEST_F(DocumentPdf, LineAndParagraphSeparatorsNeverOpenLinesTheLayoutDoesNotHave)
{
    // U+2029 and U+2028 are the Unicode paragraph and line separators. They break lines in a text
    // layout as a line feed does, so code that looks only for line feeds would let them through.
    const std::string paragraph = "\u2029";
    const std::string line = "\u2028";
    auto repeated = [](const std::string &text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += text;
        return out;
    };
    struct Case {
        const char *name;
        const char *key;  // in the hotel snapshot when it starts with "hotel."
        std::string value;
    };
    const Case cases[] = {
        {"20 paragraph separators in the hotel name", "hotel.name", "فندق" + repeated(paragraph, 20) + "النخيل"},
        {"60 paragraph separators in the note", "hotel.receiptNote", repeated("سطر" + paragraph, 60)},
        {"60 line separators in the note", "hotel.receiptNote", repeated("سطر" + line, 60)},
        {"only separators in the note", "hotel.receiptNote", repeated(paragraph + line, 60)},
        {"line separators in the hotel name", "hotel.name", repeated("فندق" + line, 20)},
        {"line separators in the address", "hotel.address", repeated("بغداد" + line, 20)},
        {"paragraph separators in the e-mail", "hotel.email", repeated("a" + paragraph, 20)},
        {"line separators in the guest's name", "guest", repeated("أحمد" + line, 20)},
        {"paragraph separators in the room", "room", repeated("204" + paragraph, 20)},
        {"line feeds and tabs in the phone", "phone", repeated("0770\n\t", 20)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json document = invoiceRecord();
        const std::string key = c.key;
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // the prefix. The six characters of "hotel." are then dropped: "hotel.receiptNote" sets
        // receiptNote in the hotel object, while "guest" is set on the document itself.
        if (key.rfind("hotel.", 0) == 0)
            document["hotel"][key.substr(6)] = c.value;
        else
            document[key] = c.value;
        const std::string pdf = write(document);
        EXPECT_EQ(test::pdfInfo(pdf)["Pages"], "1");
        const std::string text = test::pdfText(pdf);
        // The arrow with a corner, a visible symbol for a line break, must not be printed in place
        // of a separator.
        EXPECT_EQ(text.find("\u21B5"), std::string::npos) << "a separator drawn as a glyph";
        const auto lines = test::pdfLines(pdf);
        expectNothingBelowTheFooterRule(lines);
        const PdfLine *title = findLine(lines, "تسجيل خروج النزيل");
        const PdfLine *heading = findLine(lines, "تفاصيل الإقامة");
        ASSERT_TRUE(title && heading);
        // Extra lines in the header must not push the title into the first section.
        EXPECT_LT(title->bottom, heading->top);
        EXPECT_LE(noteLines(lines, "المبلغ المدفوع").size(), 3u);
    }

    // Where breaks are not allowed a separator is a space: the hotel's name stays on one line.
    Json document = receiptRecord();
    document["hotel"]["name"] = "فندق" + repeated(paragraph, 20) + "النخيل";
    const auto lines = test::pdfLines(write(document));
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(containsLoosely(lines.front().text, "فندق النخيل")) << lines.front().text;
}

TEST_F(DocumentPdf, NoteKeepsItsTypedLinesUpToThree)
{
    struct Case {
        const char *name;
        std::string note;
        std::vector<std::string> lines;
    };
    // In the second case the breaks cut the note into seven pieces, four of them empty or blank,
    // which leaves three lines. In the third the first two lines stay and the last three are
    // joined with spaces on the third line. In the fourth, 150 letters need two lines, so "end"
    // still fits as the third.
    const Case cases[] = {
        {"three typed lines",
         "شكرا لزيارتكم\nالخروج قبل الساعة 12 ظهرا\nWi-Fi: palm2026",
         {"شكرا لزيارتكم", "الخروج قبل الساعة 12 ظهرا", "palm2026"}},
        {"other breaks, blank lines left out", "\r\nمرحبا\r\n\r\nوسهلا\u2028 \u2029بكم\n", {"مرحبا", "وسهلا", "بكم"}},
        {"more lines than room: the last takes the rest",
         "واحد\nاثنان\nثلاثة\nأربعة\nخمسة",
         {"واحد", "اثنان", "ثلاثة أربعة خمسة"}},
        {"a long line wraps within the three", std::string(150, 'w') + "\nend", {"www", "www", "end"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json document = receiptRecord();
        document["hotel"]["receiptNote"] = c.note;
        const auto note = noteLines(test::pdfLines(write(document)), "تاريخ الدخول");
        // The sizes must match exactly before the loop, which uses one index for both lists.
        ASSERT_EQ(note.size(), c.lines.size());
        for (std::size_t i = 0; i < note.size(); ++i) {
            EXPECT_TRUE(containsLoosely(note[i].text, c.lines[i])) << note[i].text;
            EXPECT_NEAR((note[i].left + note[i].right) / 2, (leftMargin + rightMargin) / 2, 0.5);
        }
    }
}

// The ellipsis touches a letter: no space stands between it and the text it ends. (pdftotext's
// plain output puts a left-to-right line of a right-to-left page in either order.)
bool ellipsisAttached(const std::string &text)
{
    // In UTF-32 each index is one whole character, so the neighbours of the ellipsis can be looked
    // at directly; in UTF-8 they would be single bytes of an Arabic letter.
    const std::u32string wide = QString::fromStdString(text).toStdU32String();
    const std::size_t at = wide.find(U'\u2026');
    auto letter = [&](std::size_t i) { return i < wide.size() && QChar::isLetterOrNumber(wide[i]); };
    // Either side may hold the letter, because the extracted order can be reversed. With the
    // ellipsis at index 0, at - 1 wraps round to the largest value and the range check in the
    // lambda turns it into false.
    return at != std::u32string::npos && (letter(at - 1) || letter(at + 1));
}

// Words broken at the edge of a cell get no hyphen, and a cut text ends with an ellipsis right
// after its last letter.
TEST_F(DocumentPdf, UnbrokenTextsWrapWithoutHyphensAndEndWithAnAttachedEllipsis)
{
    struct Case {
        const char *name;
        const char *key;
        std::string value;
        // Used to find the lines that the long value occupies on the page.
        std::string letter;  // the text is made of it
    };
    std::string arabic;
    std::string softHyphens;  // as pasted from a word processor: breaks there would show a hyphen
    for (int i = 0; i < 260; ++i) {
        arabic += "ب";
        softHyphens += "y\u00AD";
    }
    const Case cases[] = {
        {"Latin name", "guest", std::string(260, 'x'), "x"},
        {"name with soft hyphens", "guest", softHyphens, "y"},
        {"Arabic name", "guest", arabic, "ب"},
        {"room number", "room", std::string(260, '7'), "7"},
        {"hotel name", "hotel", std::string(260, 'H'), "H"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json document = receiptRecord();
        // The key "hotel" stands for the hotel's name; assigning the text to the key itself would
        // replace the whole hotel object.
        if (std::string(c.key) == "hotel")
            document["hotel"]["name"] = c.value;
        else
            document[c.key] = c.value;
        const std::string pdf = write(document);
        std::size_t printed = 0;
        for (const PdfLine &line : test::pdfLines(pdf)) {
            // Only lines with a run of the case's letter are examined, with or without soft
            // hyphens between them. Others are skipped because document numbers and dates rightly
            // contain hyphens.
            if (line.text.find(c.letter + c.letter + c.letter) == std::string::npos &&
                line.text.find(c.letter + "\u00AD" + c.letter) == std::string::npos)
                continue;
            ++printed;
            for (const char *hyphen : {"-", "\u2010", "\u00AD"})
                EXPECT_EQ(line.text.find(hyphen), std::string::npos) << line.text;
        }
        // At least one line must have been examined, or the hyphen checks above would have passed
        // without looking at anything.
        EXPECT_GE(printed, 1u);
        const std::string text = test::pdfText(pdf);
        EXPECT_TRUE(ellipsisAttached(text)) << text;
    }

    // A cut Arabic name: the ellipsis follows its last letter, with no space between.
    Json document = receiptRecord();
    // Unlike the cases above, this name of 148 characters has spaces, so the cut can fall next to
    // one, and that space must not remain in front of the ellipsis.
    std::string name = "فندق";
    for (int i = 0; i < 12; ++i)
        name += " الرحمن محمد";
    document["hotel"]["name"] = name;
    const std::string text = test::pdfText(write(document));
    EXPECT_TRUE(ellipsisAttached(text)) << text;
}

// In a right-to-left line a minus sign can end up on the wrong side of its number, as 12,345-
// instead of -12,345. One case stores its amount as text, so both forms of input are covered.
TEST_F(DocumentPdf, NegativeAmountsKeepTheMinusInFrontOfTheDigits)
{
    struct Case {
        const char *key;
        Json amount;
        std::string digits;
    };
    const Case cases[] = {
        {"paid", -12345, "12,345"},
        {"total", "-67890", "67,890"},
        {"rate", -1500, "1,500"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        Json document = invoiceRecord();
        document[c.key] = c.amount;
        const auto lines = test::pdfLines(write(document));
        // The digits are searched for without the sign, so the line is found wherever the minus
        // was placed, and the position is judged afterwards.
        const auto value = std::find_if(lines.begin(), lines.end(), [&](const PdfLine &line) {
            return line.text.find(c.digits) != std::string::npos;
        });
        // The iterator is dereferenced below, so the test must stop here if no line holds the
        // amount.
        ASSERT_NE(value, lines.end());
        // Words from right to left: the amount, read left to right, then the currency.
        EXPECT_NE(value->text.find("-" + c.digits + "د.ع"), std::string::npos) << value->text;
        EXPECT_EQ(value->text.find(c.digits + "-"), std::string::npos) << value->text;
    }
}

// Level L as asked, whatever room a short link leaves; these lengths cover sizes where a symbol
// version could also have held a stronger level.
TEST_F(DocumentPdf, QrCodeKeepsLevelL)
{
    // Thirteen links, each one letter longer than the last, starting with an empty guest name.
    for (std::size_t length = 0; length <= 12; ++length) {
        // The record has just these two keys, so this also builds documents in which all the other
        // fields are missing.
        Json document = {{"type", "receipt"}, {"guest", std::string(length, 'a')}};
        SCOPED_TRACE(HotelDocumentService::verificationUri(document).toStdString());
        // The last three arguments come to 43.8, 39.8 and 60.4: a box of 72 at the left margin,
        // reduced by 5.8 on every side.
        const test::QrSymbol symbol =
            test::qrSymbol(test::pageImage(write(document), workDir(), 300), 38 + 5.8, 34 + 5.8, 72 - 2 * 5.8);
        EXPECT_EQ(symbol.level, 'L');
        EXPECT_GE(symbol.mask, 0);
    }
}

TEST_F(DocumentPdf, LongGuestNameStillGivesACodeThatScansWithTheOtherKeysWhole)
{
    std::string arabic;
    // The length is measured through QString because std::string counts UTF-8 bytes, two for each
    // of these letters. Each round adds seven characters, so the loop ends after 86 rounds with
    // 602.
    while (QString::fromStdString(arabic).size() < 600)
        arabic += "ڕێبوار ";
    struct Case {
        const char *name;
        std::string guest;
    };
    const Case cases[] = {
        {"600 Arabic letters", arabic},
        {"600 Latin letters", std::string(600, 'a')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json document = invoiceRecord();
        document["guest"] = c.guest;
        const std::string pdf = write(document);
        EXPECT_EQ(test::pdfInfo(pdf)["Pages"], "1");

        const std::string link = test::qrText(pdf, workDir(), 300);
        EXPECT_EQ(link, HotelDocumentService::verificationUri(document).toStdString());
        // Still read from half that resolution: room for ink spread and a phone's camera.
        EXPECT_EQ(test::qrText(pdf, workDir(), 150), link);
        const QUrlQuery query(QUrl(QString::fromStdString(link)).query());
        const auto items = query.queryItems(QUrl::FullyDecoded);
        // The items are read by position below, so both their number and their order are part of
        // the check: type, guest, document, booking.
        ASSERT_EQ(items.size(), 4);
        EXPECT_EQ(items[0], qMakePair(QString("type"), QString("checkout")));
        EXPECT_EQ(items[2], qMakePair(QString("document"), QString("I-2026-00007")));
        EXPECT_EQ(items[3], qMakePair(QString("booking"), QString("B-2026-1234567")));
        ASSERT_EQ(items[1].first, "guest");
        // QUrlQuery leaves a plus sign as it is, even when asked to decode fully, so it is turned
        // back into a space here before the comparison with the typed name.
        const QString guest = QString(items[1].second).replace(u'+', u' ');
        EXPECT_FALSE(guest.isEmpty());
        // Together these checks say that the name was shortened, but to a beginning of the
        // original that is not empty: nothing replaced, reordered or added at the end.
        EXPECT_LT(guest.size(), QString::fromStdString(c.guest).size());
        EXPECT_TRUE(QString::fromStdString(c.guest).startsWith(guest)) << guest.toStdString();

        const test::QrSymbol symbol =
            test::qrSymbol(test::pageImage(pdf, workDir(), 300), 38 + 5.8, 34 + 5.8, 72 - 2 * 5.8);
        EXPECT_EQ(symbol.level, 'L');
        // The name is cut far enough to keep the symbol within this version, because a higher one
        // has more and therefore smaller modules in the same space.
        EXPECT_LE(symbol.version, largestQrVersion);
    }
}

// Whatever a text holds, it shows only inside its own box: a tower of stacked marks on a name
// changes nothing outside the name's row.
TEST_F(DocumentPdf, TextIsClippedToItsBox)
{
    Json plain = receiptRecord();
    // One letter with a single mark, against the same letter with 200 of the same mark, so the two
    // pages differ only in the height of the stack and in what the code holds.
    plain["guest"] = "ڕَ";
    Json tower = plain;
    std::string marks;
    for (int i = 0; i < 200; ++i)
        marks += "\u064E";
    tower["guest"] = "ڕ" + marks;

    const std::string plainPdf = write(plain);
    const auto lines = test::pdfLines(plainPdf);
    const PdfLine *label = findLine(lines, "اسم النزيل");
    ASSERT_TRUE(label);
    // At 72 dots per inch a pixel is one point, so the positions from the text lines serve
    // directly as pixel rows.
    constexpr int dpi = 72;
    const test::GreyImage before = test::pageImage(plainPdf, workDir(), dpi);
    const test::GreyImage after = test::pageImage(write(tower), workDir(), dpi);
    // The loop uses the first image's size for reading both, so they must be equal.
    ASSERT_EQ(before.width, after.width);
    ASSERT_EQ(before.height, after.height);
    // Below the header (the QR code holds the name) and outside the row: its padding, and a pixel
    // of its edge smoothed into the next.
    const int rowTop = int(label->top - 12);
    // The row is widened to whole pixels: with a label from 200.6 to 214.2, the rows from 188 to
    // 227 are left out of the comparison.
    const int rowBottom = int(label->bottom + 12) + 1;
    int changed = 0;
    // The code's box ends at 34 + 72 = 106, so a start at 120 leaves it out; it differs between
    // the pages because the name is part of the link.
    for (int y = 120; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x)
            if ((y < rowTop || y > rowBottom) && before.at(x, y) != after.at(x, y))
                ++changed;
    EXPECT_EQ(changed, 0);
}

// Document and booking numbers too long for any code still give a document.
TEST_F(DocumentPdf, BuildsWhenNoCodeCanHoldTheLink)
{
    // Shortening the guest's name cannot help here, as the booking number goes into the link
    // whole. The test passes if the build does not throw and still gives one page.
    Json document = invoiceRecord();
    document["bookingNumber"] = std::string(3000, 'B');
    EXPECT_EQ(test::pdfInfo(write(document))["Pages"], "1");
}

TEST_F(DocumentPdf, BuildsOnSeveralThreadsAtOnce)
{
    const Json document = invoiceRecord();
    // The list has its full size before the threads start, so each one writes to its own element
    // and nothing is moved meanwhile. The record is shared, but only read.
    std::vector<QByteArray> built(4);
    std::vector<std::thread> threads;
    for (QByteArray &bytes : built)
        threads.emplace_back([&bytes, &document] { bytes = HotelDocumentService::build(document); });
    // All threads are joined before any result is read, which also makes their writes visible to
    // this thread. A thread left unjoined would end the program when the list is destroyed.
    for (std::thread &thread : threads)
        thread.join();
    // Built on this thread after the others have finished, as the reference. Texts are compared
    // and not bytes, because each file also carries its creation date.
    const std::string expected = test::pdfText(write(document));
    for (const QByteArray &bytes : built) {
        // The same file is overwritten in each round, and it is closed before the text is read so
        // that the contents are complete on disk.
        const std::string path = workDir() + "/threaded.pdf";
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        EXPECT_EQ(test::pdfText(path), expected);
    }
}

// Another font file brings its fallback faces from its own folder; without them the page still
// builds, in the one face.
TEST(DocumentBuild, FallbackFacesComeFromTheFontsFolder)
{
    // This test does not use the fixture, so it has to do the font setup itself.
    FontconfigSetup::load();
    QTemporaryDir dir;
    const QDir shipped = QFileInfo(assetPath("fonts/Cairo.ttf")).dir();
    ASSERT_TRUE(QFile::copy(shipped.filePath("Cairo.ttf"), dir.filePath("Cairo.ttf")));
    Json document = receiptRecord();
    document["guest"] = "ڕێبوار";
    // Builds the document anew on each call with the font file in the temporary folder, so the
    // answer depends on what lies beside that file at the time.
    auto usesNoto = [&] {
        const std::string pdf = dir.filePath("kurdish.pdf").toStdString();
        QFile file(QString::fromStdString(pdf));
        // An EXPECT, because a failing ASSERT returns without a value and would not compile in a
        // lambda that returns bool.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(HotelDocumentService::build(document, dir.filePath("Cairo.ttf")));
        file.close();
        const auto fonts = test::pdfFonts(pdf);
        return std::any_of(fonts.begin(), fonts.end(), [](const test::PdfFont &font) {
            return font.name.find("NotoSansArabic") != std::string::npos;
        });
    };
    // The order matters: the first build has only the one font file in its folder, and the second
    // must find the faces copied in between. A list of faces remembered from the first build would
    // fail the last check.
    EXPECT_FALSE(usesNoto());
    for (const char *face : {"NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf"})
        ASSERT_TRUE(QFile::copy(shipped.filePath(face), dir.filePath(face)));
    EXPECT_TRUE(usesNoto());
}

TEST(DocumentBuild, FailsWithoutAReadableFont)
{
    QTemporaryDir dir;
    // It has the usual font file name but not the contents, so the name alone must not be enough.
    const QString notAFont = dir.filePath("Cairo.ttf");
    QFile file(notAFont);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a font");
    // Closing writes the text to disk before the build reads the file.
    file.close();
    // Two different failures, a file that does not exist and one that exists but cannot be read as
    // a font, must end in the same exception type and not in a document without proper text.
    for (const QString &font : {dir.filePath("missing.ttf"), notAFont}) {
        SCOPED_TRACE(font.toStdString());
        EXPECT_THROW(HotelDocumentService::build(receiptRecord(), font), DocumentError);
    }
}

}  // namespace
}  // namespace rivanta
