// What the desk typed is shown as typed: markup in stored text never becomes rich text, which
// would fetch images from the network or local files and make live links.

#include "store/hotel_data.h"
#include "ui/shell/hotel_app.h"
#include "ui/pages/reservations/reservations_page.h"
#include "ui/pages/rooms/rooms_page.h"
#include "ui_fixture.h"

#include <QDirIterator>
#include <QRegularExpression>

namespace rivanta::test {
namespace {

constexpr char kGuest[] = "Ali<img src=\"file:///etc/hostname\"><b>X</b>";

class PlainTextTest : public UiFixture {
protected:
    void seed()
    {
        Json room = roomJson(101, "<i>101</i>", 1, 60000, "occupied", kGuest, 2);
        Json stay = stayJson(7, "<i>101</i>", "2025-03-01T10:00:00.000", nullptr, Json::array(), Json::object(),
                             60000, 1, kGuest);
        stay["idno"] = "<u>A123</u>";
        stay["phone"] = "<s>0770</s>";
        QFile file(dir.filePath("preferences.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(
            Json{{"rivanta_data_v2", hotelText(Json::array({floorJson(1, 1, "<a href=\"https://x\">F</a>")}),
                                               Json::array({room}), Json::array({stay}), "<b>Hotel</b>")},
                 {"rivanta_theme", "light"}}
                .dump()));
    }

    // Every text drawn on screen that holds markup, with the format it is drawn in.
    void collect(QQuickItem *item, QMap<QString, int> &found) const
    {
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->inherits("QQuickText") && child->property("text").toString().contains('<'))
                found.insert(child->property("text").toString(), child->property("textFormat").toInt());
            collect(child, found);
        }
    }

    void expectPlain(const char *where, QStringList mustShow)
    {
        QMap<QString, int> found;
        collect(view->contentItem(), found);
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            EXPECT_EQ(it.value(), int(Qt::PlainText)) << where << ": " << it.key().toStdString();
        for (const QString &text : mustShow)
            EXPECT_TRUE(std::any_of(found.keyBegin(), found.keyEnd(), [&](const QString &t) { return t.contains(text); }))
                << where << " does not show " << text.toStdString();
    }
};

TEST_F(PlainTextTest, StoredMarkupIsShownAsTypedOnEveryScreen)
{
    seed();
    start(1280, 800);
    HotelApp &app = *hotelAppOf(*view);

    expectPlain("dashboard", {kGuest});
    home->navigate(1);
    settlePopups(*view);
    expectPlain("reservations", {kGuest, "<i>101</i>", "<s>0770</s>"});
    app.reservations()->openDetails("7");
    settle(*view);
    expectPlain("details", {kGuest, "<u>A123</u>"});
    app.reservationDialogs()->closeDetails();
    settle(*view);
    home->navigate(2);
    settlePopups(*view);
    expectPlain("floors", {"<a href"});
    app.rooms()->openFloor("1");
    settlePopups(*view);
    expectPlain("floor", {"<i>101</i>", kGuest});
    toast->show(QString("تم حذف ") + kGuest);
    settlePopups(*view);
    expectPlain("toast", {"تم حذف Ali<img"});
}

// Texts a page builds later than the screens above are held to the same rule by reading the QML:
// a Text of its own must say it is plain, and nothing switches rich text back on.
TEST(PlainTextSource, EveryTextItemIsPlain)
{
    const QRegularExpression textItem(QStringLiteral("\\bText\\s*\\{"));
    const QRegularExpression otherFormat(QStringLiteral("textFormat:\\s*Text\\.(?!PlainText\\b)"));
    int files = 0;
    QDirIterator it(QStringLiteral(":/qt/qml/Rivanta"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString source = QString::fromUtf8(file.readAll());
        ++files;
        EXPECT_FALSE(otherFormat.match(source).hasMatch()) << file.fileName().toStdString();
        for (auto match = textItem.globalMatch(source); match.hasNext();) {
            const qsizetype open = match.next().capturedEnd() - 1;
            // The item's own block, to its matching brace.
            qsizetype close = open, depth = 0;
            for (; close < source.size(); ++close) {
                depth += source[close] == '{' ? 1 : source[close] == '}' ? -1 : 0;
                if (depth == 0)
                    break;
            }
            EXPECT_TRUE(source.mid(open, close - open).contains(QStringLiteral("textFormat: Text.PlainText")))
                << file.fileName().toStdString() << " at " << source.left(open).count('\n') + 1;
        }
    }
    EXPECT_GT(files, 0) << "the interface's QML was not found in the resources";
}

}  // namespace
}  // namespace rivanta::test
