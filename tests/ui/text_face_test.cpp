// Kurdish and Persian letters Cairo lacks: a text holding one is drawn whole in Noto Sans Arabic,
// so each letter joins its neighbours instead of standing apart in a fallback face.

#include "store/hotel_data.h"
#include "ui/shared/file_dialog.h"
#include "ui/shared/text_face.h"
#include "ui/shell/app_main.h"
#include "ui/shell/hotel_app.h"
#include "ui/pages/reservations/reservations_page.h"
#include "ui/pages/rooms/rooms_page.h"
#include "ui/shared/reservation_dialogs.h"
#include "ui_fixture.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QGlyphRun>
#include <QPushButton>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>

namespace rivanta::test {
namespace {

// Mixes letters that Cairo has with letters it lacks, so asking for Cairo draws it from more than
// one face.
const QString kKurdish = QStringLiteral("ڕێباز ئەحمەد شێرزاد");

// The faces Qt draws `text` in with `font`.
QSet<QString> facesDrawing(const QString &text, const QFont &font)
{
    // Lays the text out as one line, without a window, and collects the families that were really
    // used. The font passed in is only a request: where it lacks a letter, Qt takes the glyph from
    // another face, and that shows up here as a further name.
    QTextLayout layout(text, font);
    layout.setTextOption(QTextOption(Qt::AlignRight));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    // A face can return in several runs of one text; the set keeps each name once.
    QSet<QString> faces;
    for (const QGlyphRun &run : layout.glyphRuns())
        faces.insert(run.rawFont().familyName());
    return faces;
}

TEST(TextFace, ATextWithALetterCairoLacksIsDrawnWholeInOneFace)
{
    // No application is started in this test, so the resources have to be registered here before a
    // face is asked for.
    registerAppResources();
    const struct {
        QString text;
        const char *face;
    } cases[] = {
        {kKurdish, "Noto Sans Arabic"},
        {QStringLiteral("ە"), "Noto Sans Arabic"},
        {QStringLiteral("Sara ڵ"), "Noto Sans Arabic"},
        {QStringLiteral("أحمد علي حسن"), "Cairo"},
        {QStringLiteral("Sara Ahmed 0770"), "Cairo"},
        {QString(), "Cairo"},
    };
    // One missing letter decides for the whole text: "Sara ڵ" goes to Noto Sans Arabic although
    // Cairo could draw its Latin part. An empty text stays with Cairo.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(faceFor(c.text), c.face);
    }
    // What the choice mends: in Cairo the Kurdish letters come from another face.
    EXPECT_GT(facesDrawing(kKurdish, QFont(QStringLiteral("Cairo"))).size(), 1);
    // The chosen face must also cover the ordinary Arabic letters and the spaces, or a second name
    // would appear in the set.
    EXPECT_EQ(facesDrawing(kKurdish, QFont(faceFor(kKurdish))), QSet<QString>{QStringLiteral("Noto Sans Arabic")});
}

// Qt's own dialogs: Arabic where its catalogue leaves English or a cut word; the rest as it has it.
TEST(QtTexts, TheDialogsOwnTextsReadWhole)
{
    registerAppResources();
    const struct {
        const char *context, *source, *disambiguation;
        const char *text;
    } cases[] = {
        {"QFileDialog", "Save As", nullptr, "حفظ باسم"},
        {"QPlatformTheme", "Cancel", nullptr, "إلغاء"},
        {"QAbstractFileIconProvider", "Folder", "All other platforms", "مجلد"},
        {"QAbstractFileIconProvider", "File", nullptr, "ملف"},
        {"QSidebar", "Remove", nullptr, "إزالة"},
        {"QFileSystemModel",
         "<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer characters or no "
         "punctuation marks.",
         nullptr, "<b>لا يمكن استخدام الاسم \"%1\".</b><p>جرّب اسمًا آخر بأحرف أقل أو دون علامات ترقيم."},
        {"QPlatformTheme", "OK", nullptr, "حسنًا"},  // the catalogue's own
    };
    // The lookup needs context, source and disambiguation to match. Where nothing matches,
    // translate returns the English source, which fails the comparison.
    for (const auto &c : cases)
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source, c.disambiguation), QString::fromUtf8(c.text))
            << c.source;
    // A real button shows that the text reaches the widgets as well as a direct lookup.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "إلغاء");
}

// Qt's own Save As (no desktop dialog stands in): a folder and a file listed with Arabic headers,
// sizes, types and dates, each whole in its column.
TEST(QtTexts, TheFileDialogsColumnsReadInArabicAndHoldTheirTexts)
{
    registerAppResources();
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("نسخ")));
    QFile file(folder.filePath(QStringLiteral("الحجوزات.xlsx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 2500 bytes divided by 1024 is 2.44, which the size column has to show as 2.4.
    file.write(QByteArray(2500, 'x'));
    file.close();
    QFileDialog dialog(nullptr, QString(), folder.path());
    dialog.setLayoutDirection(Qt::RightToLeft);
    prepareFileDialog(dialog, QFileDialog::AcceptSave, {QStringLiteral("كل الملفات (*)")});
    // A desktop dialog would draw its own list, and there would be no tree view to measure.
    ASSERT_FALSE(usesDesktopDialog(dialog));
    dialog.show();
    auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    const QAbstractItemModel *model = tree->model();
    // The file system model fills in the background, so the rows are waited for before any is
    // read.
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(tree->rootIndex()) == 2; }));
    const auto text = [&](int row, int column) { return model->index(row, column, tree->rootIndex()).data().toString(); };
    // The sort order is not assumed: whichever row holds the folder, the file has the other, as 1
    // - 0 or 1 - 1.
    const int folderRow = text(0, 0) == "نسخ" ? 0 : 1, fileRow = 1 - folderRow;
    // Year first, with two spaces before the time, as in "2025/03/01  09:05".
    const QRegularExpression dateForm(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d  \\d\\d:\\d\\d$"));
    EXPECT_EQ(text(folderRow, 2), "مجلد");
    EXPECT_EQ(text(fileRow, 1), "2.4 ك.ب");
    EXPECT_EQ(text(fileRow, 2), "ملف XLSX");
    for (int row : {folderRow, fileRow})
        EXPECT_TRUE(dateForm.match(text(row, 3)).hasMatch()) << text(row, 3).toStdString();
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    const QFontMetrics metrics(tree->font());
    for (int column = 0; column < 4; ++column) {
        const QString heading = model->headerData(column, Qt::Horizontal).toString();
        EXPECT_FALSE(heading.isEmpty() || heading.contains(latin)) << heading.toStdString();
        // The name column is not measured against its texts, since a name can be of any length;
        // its width is compared with the date's at the end.
        if (column == 0)
            continue;
        // The 8 pixels leave room for the margins around a cell's text, so a text that only just
        // fits still fails.
        for (int row : {folderRow, fileRow})
            EXPECT_LT(metrics.horizontalAdvance(text(row, column)) + 8, tree->columnWidth(column))
                << text(row, column).toStdString() << " in " << tree->columnWidth(column);
        // The header's own hint is used because a heading needs more than its text width.
        EXPECT_LE(tree->header()->sectionSizeHint(column), tree->columnWidth(column)) << heading.toStdString();
    }
    // Every column within the view, none scrolled out of it, the name wider than the others.
    for (int column = 0; column < 4; ++column) {
        // The position is the column's left edge within the viewport, also in a right-to-left
        // layout. Below zero it is cut off on the left; with its width added, it must not pass the
        // right edge.
        EXPECT_GE(tree->columnViewportPosition(column), 0) << column;
        EXPECT_LE(tree->columnViewportPosition(column) + tree->columnWidth(column), tree->viewport()->width()) << column;
    }
    EXPECT_GT(tree->columnWidth(0), tree->columnWidth(3));
}

class KurdishNameTest : public UiFixture {
protected:
    // Has to run before start(), so that the data is there when the application loads. Room 101 is
    // occupied by the guest, and stay 7 names the same guest and room, so the screens for rooms
    // and for reservations both have the name to show.
    void seed()
    {
        const std::string guest = kKurdish.toStdString();
        Json room = roomJson(101, "101", 1, 60000, "occupied", guest.c_str(), 2);
        Json stay = stayJson(7, "101", "2025-03-01T10:00:00.000", nullptr, Json::array(), Json::object(), 60000, 1,
                             guest.c_str());
        QFile file(dir.filePath("preferences.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(
            Json{{"rivanta_data_v2", hotelText(Json::array({floorJson(1, 1, "")}), Json::array({room}),
                                               Json::array({stay}), "فندق")},
                 {"rivanta_theme", "light"}}
                .dump()));
    }

    // The visible texts that show the name.
    QList<QQuickItem *> showingTheName() const
    {
        QList<QQuickItem *> found;
        // A std::function, because the lambda has to call itself by name.
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                // A child of a hidden item is not visible either, so the whole branch can be
                // skipped.
                if (!child->isVisible())
                    continue;
                // Matches the text type and whatever derives from it; an input field is another
                // type and is not counted.
                if (child->inherits("QQuickText") && child->property("text").toString().contains(kKurdish))
                    found << child;
                walk(child);
            }
        };
        // Starts at the window's content item and not at the root object, so that items laid over
        // the page are found too.
        walk(view->contentItem());
        return found;
    }

    // `count` texts show the name, none drawn from two faces.
    void expectWhole(const char *where, int count)
    {
        // A page or dialog may take a moment to appear or go, so the count is polled; an exact
        // number also catches a text left over from the previous screen.
        EXPECT_TRUE(waitUntil([&] { return showingTheName().size() == count; }))
            << where << " shows the name " << showingTheName().size() << " times";
        for (QQuickItem *text : showingTheName()) {
            const QString shown = text->property("text").toString();
            // Lays out the full text in the item's own font, so words around the name must come
            // from the same face too. Which face it is does not matter here.
            EXPECT_EQ(facesDrawing(shown, text->property("font").value<QFont>()).size(), 1)
                << where << ": " << shown.toStdString();
        }
    }
};

TEST_F(KurdishNameTest, EveryScreenDrawsTheNameInOneFace)
{
    seed();
    start(1280, 800);
    HotelApp &app = *hotelAppOf(*view);
    // The dashboard's count is taken from the screen and only has to be above zero; the later
    // screens have fixed counts.
    const int dashboard = int(showingTheName().size());
    EXPECT_GT(dashboard, 0);
    expectWhole("dashboard", dashboard);
    home->navigate(1);
    expectWhole("reservations", 1);
    app.reservations()->openDetails("7");
    // One text in the list behind and one in the dialog. The count must fall back to 1 after
    // closing, or the name in the old dialog would be counted for the next one.
    expectWhole("details", 2);
    app.reservationDialogs()->closeDetails();
    expectWhole("reservations again", 1);
    app.reservationDialogs()->openCheckout("7");
    expectWhole("check-out", 2);
    app.reservationDialogs()->closeCheckout();
    expectWhole("reservations after check-out", 1);
    home->navigate(2);
    // The id is that of the floor written by seed(), as "7" above is the stay's.
    app.rooms()->openFloor("1");
    expectWhole("floor", 1);
}

}  // namespace
}  // namespace rivanta::test
