// What programs that read PDFs get from a receipt or invoice: the words as written, from poppler,
// mupdf and pdfminer alike; a tagged structure in Arabic; and a page that looks as cairo drew it.

#include "common/assets.h"
#include "document_records.h"
#include "documents/hotel_documents.h"
#include "documents/text_layer.h"
#include "fontconfig_setup.h"
#include "pdf_probe.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace rivanta {
namespace {

using test::FontconfigSetup;

// Words as searches see them: runs of letters with their marks, and runs of digits. Punctuation,
// spaces and the direction marks some extractors add between runs separate them.
std::vector<QString> wordsOf(const std::string &text)
{
    std::vector<QString> words;
    QString word;
    int kind = 0;  // 1 letters, 2 digits
    for (const QChar c : QString::fromStdString(text)) {
        const int k = c.isLetter() || c.isMark() ? 1 : c.isDigit() ? 2 : 0;
        if (k != kind && !word.isEmpty()) {
            words.push_back(word);
            word.clear();
        }
        kind = k;
        if (k)
            word += c;
    }
    if (!word.isEmpty())
        words.push_back(word);
    return words;
}

// The words of `phrase`, one after the other, somewhere in `words`.
bool containsPhrase(const std::vector<QString> &words, const QString &phrase)
{
    const std::vector<QString> wanted = wordsOf(phrase.toStdString());
    if (wanted.empty() || wanted.size() > words.size())
        return false;
    for (std::size_t at = 0; at + wanted.size() <= words.size(); ++at)
        if (std::equal(wanted.begin(), wanted.end(), words.begin() + std::ptrdiff_t(at)))
            return true;
    return false;
}

struct Extractor {
    const char *name;
    std::string (*text)(const std::string &pdf);
};

// pdftotext's plain output, with the direction marks it puts between runs.
std::string popplerText(const std::string &pdf)
{
    return test::run({RIVANTA_PDFTOTEXT, "-enc", "UTF-8", pdf, "-"});
}

const Extractor extractors[] = {
    {"pdftotext", popplerText},
    {"mutool", test::mutoolText},
    {"pdfminer", test::pdfminerText},
};

class DocumentExtraction : public ::testing::Test {
protected:
    void SetUp() override { FontconfigSetup::load(); }

    std::string write(const QByteArray &bytes)
    {
        const std::string path = m_dir.filePath(QString("document-%1.pdf").arg(++m_written)).toStdString();
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + path);
        return path;
    }
    std::string write(const Json &document) { return write(HotelDocumentService::build(document)); }

    // Each phrase comes back whole from every extractor.
    void expectPhrases(const std::string &pdf, const QStringList &phrases)
    {
        for (const Extractor &extractor : extractors) {
            const std::string text = extractor.text(pdf);
            const std::vector<QString> words = wordsOf(text);
            for (const QString &phrase : phrases)
                EXPECT_TRUE(containsPhrase(words, phrase))
                    << extractor.name << " lost \"" << phrase.toStdString() << "\" in:\n" << text;
        }
    }

    std::string workDir() const { return m_dir.path().toStdString(); }

private:
    QTemporaryDir m_dir;
    int m_written = 0;
};

// Ligatures, the lam-alef forms among them, Kurdish letters from the fallback face, marks, Latin
// and digits: poppler used to read "الزن يل", "عيل حنس", "تار يخ" and mutool and pdfminer
// presentation forms ("عﲇ") from the same pages.
TEST_F(DocumentExtraction, NamesAndLabelsComeBackAsWritten)
{
    struct Case {
        const char *name;
        Json document;
        QStringList phrases;
    };
    Json golden = test::invoiceRecord();
    golden["hotel"]["name"] = "فندق النخيل الذهبي";
    Json kurdish = test::invoiceRecord();
    kurdish["guest"] = "ڕێبوار ئەحمەد";
    kurdish["hotel"]["name"] = "هوتێلی ڕووناکی";
    kurdish["hotel"]["address"] = "هەولێر - شەقامی گوڵان";
    Json marked = test::receiptRecord();
    marked["guest"] = "عبدُ اللهِ بنُ مُحمَّد";
    marked["hotel"]["name"] = "Palm Hotel فندق النخيل";
    marked["hotel"]["receiptNote"] = "شكراً لزيارتكم\nالخروج قبل الساعة 12 ظهراً\nWi-Fi: palm2026";
    // Phrases stay within one text and one direction: extractors place a label and its value, or
    // runs of different direction, side by side in different orders (pdfminer knows no bidi).
    const Case cases[] = {
        {"invoice",
         golden,
         {"فندق النخيل الذهبي", "بغداد - الكرادة", "الهاتف", "07701234567", "البريد", "info@palm-hotel.iq",
          "تسجيل خروج النزيل", "رقم المستند", "I-2026-00007", "تاريخ الإصدار", "08/03/2026 - 11:30",
          "تفاصيل الإقامة", "رقم الحجز", "B-2026-1234567", "اسم النزيل", "أحمد علي حسن", "رقم الهاتف",
          "0780 555 1234", "رقم الغرفة", "204", "تاريخ الدخول", "05/03/2026 - 14:07", "تاريخ المغادرة",
          "تفاصيل المبلغ", "عدد الأيام", "سعر اليوم", "25,000", "د.ع", "الإجمالي", "75,000", "المبلغ المدفوع",
          "50,000", "نشكركم لاختيار فندقنا ونتمنى لكم إقامة مريحة", "Rivanta - From Qorvix"}},
        {"receipt", test::receiptRecord(), {"تسجيل دخول النزيل", "بيانات الحجز", "فندق النخيل", "أحمد علي حسن"}},
        {"Kurdish from the fallback face", kurdish, {"ڕێبوار ئەحمەد", "هوتێلی ڕووناکی", "هەولێر - شەقامی گوڵان"}},
        {"marks, Latin and digits",
         marked,
         {"عبدُ اللهِ بنُ مُحمَّد", "Palm Hotel", "فندق النخيل", "شكراً لزيارتكم", "الخروج قبل الساعة", "ظهراً",
          "Wi-Fi: palm2026"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectPhrases(write(c.document), c.phrases);
    }
}

// Every ligature of the Cairo face that shaping always applies (its rlig lookups: the lam-alef
// forms, Allah and the pairs before a final letter) and every mark pair its ccmp lookup joins,
// listed from the font with fonttools' ttx, each in a word that forms it.
TEST_F(DocumentExtraction, EveryLigatureOfTheFaceComesBackAsItsLetters)
{
    const QString words = QStringLiteral(
        "بّٰ بُٔ بٌٔ بَٔ بًٔ بْٔ بِٕ بٍٕ بًّ بٌّ بٍّ بَّ بُّ بِّ الله "
        "ببى ببن ببر ببي ببئ ببز بپى بپن بپر بپي بپئ بپز بتى بتن بتر بتي بتئ بتز بثى بثن بثر بثي بثئ بثز "
        "بسى بسن بسں بسر بسي بسئ بسز سى سن سں سر سي سئ سز بشى بشن بشر بشي بشئ بشز شى شن شر شي شئ شز "
        "بصى بصن بصں بصر بصي بصئ بصز صى صن صں صر صي صئ صز بضى بضن بضر بضي بضئ بضز ضى ضن ضر ضي ضئ ضز "
        "بلا بلأ بلإ بلآ بلى بلٱ بلي بلئ لا لأ لإ لآ لى لٱ لي لئ بنى بنن بنر بني بنئ بنز "
        "بىى بىن بىر بىز بين بير بيي بيز بئى بئن بئر بئي بئئ بئز");
    const QStringList list = words.split(u' ', Qt::SkipEmptyParts);
    // Twenty words a note, on one typed line the page wraps.
    for (qsizetype at = 0; at < list.size(); at += 20) {
        const QString chunk = list.mid(at, 20).join(u' ');
        SCOPED_TRACE(chunk.toStdString());
        Json document = test::receiptRecord();
        document["hotel"]["receiptNote"] = chunk.toStdString();
        expectPhrases(write(document), {chunk});
    }
}

std::string showObject(const std::string &pdf, const std::string &object)
{
    return test::run({RIVANTA_QPDF, "--show-object=" + object, pdf});
}

TEST_F(DocumentExtraction, TaggedInArabicWithTheMetadataKept)
{
    for (const Json &document : {test::receiptRecord(), test::invoiceRecord()}) {
        const bool invoice = document["type"] == "invoice";
        SCOPED_TRACE(invoice ? "invoice" : "receipt");
        const std::string pdf = write(document);
        auto info = test::pdfInfo(pdf);
        EXPECT_EQ(info["Tagged"], "yes");
        EXPECT_EQ(info["PDF version"], "1.5");
        EXPECT_EQ(info["Title"], HotelDocumentService::shareSubject(document).toStdString());
        EXPECT_EQ(info["Author"], "Rivanta from Qorvix");
        EXPECT_EQ(info["Creator"], "Rivanta");
        test::run({RIVANTA_QPDF, "--check", pdf});  // fails the test when qpdf finds the file broken

        static const QRegularExpression rootPattern(R"(/Root (\d+) 0 R)");
        const auto root = rootPattern.match(QString::fromStdString(showObject(pdf, "trailer")));
        ASSERT_TRUE(root.hasMatch());
        const std::string catalog = showObject(pdf, root.captured(1).toStdString());
        EXPECT_NE(catalog.find("/Lang (ar)"), std::string::npos) << catalog;
        EXPECT_NE(catalog.find("/MarkInfo << /Marked true >>"), std::string::npos) << catalog;

        // The structure elements, as qpdf lists them.
        const Json objects =
            Json::parse(test::run({RIVANTA_QPDF, "--json=2", "--json-key=qpdf", pdf}))["qpdf"][1];
        std::multiset<std::string> kinds;
        std::vector<std::string> figureTexts;
        for (const auto &[key, object] : objects.items()) {
            const Json &value = object.contains("value") ? object["value"] : Json();
            if (!value.is_object() || value.value("/Type", "") != "/StructElem")
                continue;
            kinds.insert(value.value("/S", ""));
            if (value.value("/S", "") == "/Figure")
                figureTexts.push_back(value.value("/Alt", ""));
        }
        for (const char *kind : {"/Document", "/H1", "/H2", "/P", "/Table", "/TR", "/TH", "/TD"})
            EXPECT_GE(kinds.count(kind), 1u) << kind;
        EXPECT_EQ(kinds.count("/Table"), invoice ? 2u : 1u);
        // The invoice's six stay rows and five amounts, the last what is still owed.
        EXPECT_EQ(kinds.count("/TR"), invoice ? 11u : 5u);
        EXPECT_EQ(kinds.count("/TH"), kinds.count("/TR"));
        EXPECT_EQ(kinds.count("/TD"), kinds.count("/TR"));
        EXPECT_EQ(figureTexts, std::vector<std::string>{"u:رمز التحقق"});
    }
}

// The text is rebuilt around the glyphs cairo drew, never in place of them: at 150 dpi every pixel
// is the one cairo's own file gives.
TEST_F(DocumentExtraction, PageLooksExactlyAsDrawn)
{
    Json kurdish = test::invoiceRecord();
    kurdish["guest"] = "ڕێبوار ئەحمەد";
    kurdish["hotel"]["name"] = "هوتێلی ڕووناکی";
    Json marked = test::receiptRecord();
    marked["guest"] = "عبدُ اللهِ بنُ مُحمَّد";
    const QString font = assetPath(QStringLiteral("fonts/Cairo.ttf"));
    for (const Json &document : {test::receiptRecord(), test::invoiceRecord(), kurdish, marked}) {
        SCOPED_TRACE(compactJson(document["guest"]));
        const std::string drawn = test::pageRender(write(HotelDocumentService::build(document, font, PdfText::AsDrawn)),
                                                   workDir(), 150);
        const std::string rebuilt = test::pageRender(write(document), workDir(), 150);
        ASSERT_FALSE(drawn.empty());
        EXPECT_TRUE(drawn == rebuilt);
    }
}

// The boxes extractors read characters from: one per character, in reading order, meeting each
// other, with every drawn glyph's origin at an end of its own box.
TEST(CharacterBoxes, FollowReadingOrderAndStartAtTheGlyphs)
{
    struct Case {
        const char *name;
        double left, right;
        bool rightToLeft;
        int characters;
        std::vector<double> origins;
        std::vector<CharacterBox> expected;
    };
    const Case cases[] = {
        {"a letter", 100, 110, true, 1, {100}, {{100, 110, 0}}},
        {"two letters in one glyph, right to left", 100, 110, true, 2, {100}, {{105, 110, -1}, {100, 105, 0}}},
        {"two letters in one glyph, left to right", 100, 110, false, 2, {100}, {{100, 105, 0}, {105, 110, -1}}},
        {"Allah, four letters in one glyph", 100, 112, true, 4, {100},
         {{109, 112, -1}, {106, 109, -1}, {103, 106, -1}, {100, 103, 0}}},
        {"a glyph kerned away from its edge leaves that gap to the neighbour", 100, 110, true, 1, {101},
         {{101, 110, 0}}},
        {"a mark's glyph inside its letter's", 100, 110, true, 2, {100, 104}, {{104, 110, 1}, {100, 104, 0}}},
        {"two glyphs at one origin", 100, 110, true, 2, {100, 100}, {{100, 110, 0}, {100, 100, 1}}},
        {"more glyphs than characters: the narrower says nothing", 100, 110, true, 1, {100, 104}, {{104, 110, 1}}},
        {"no characters", 100, 110, true, 0, {100}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CharacterBox> boxes = characterBoxes(c.left, c.right, c.rightToLeft, c.characters, c.origins);
        ASSERT_EQ(boxes.size(), c.expected.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_DOUBLE_EQ(boxes[i].left, c.expected[i].left) << i;
            EXPECT_DOUBLE_EQ(boxes[i].right, c.expected[i].right) << i;
            EXPECT_EQ(boxes[i].glyph, c.expected[i].glyph) << i;
            if (boxes[i].glyph >= 0) {
                const double origin = c.origins[std::size_t(boxes[i].glyph)];
                EXPECT_TRUE(origin == boxes[i].left || origin == boxes[i].right) << i;
            }
        }
    }
}

}  // namespace
}  // namespace rivanta
