#include "app_icon.h"

#include <gtest/gtest.h>

namespace rivanta::test {
namespace {

// The window icon comes from the program itself: every installed size must be built in.
TEST(AppIconTest, EverySizeIsBuiltIn)
{
    const QIcon icon = applicationIcon();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        const QImage image = icon.pixmap(size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // The brand's blue in the middle of the tile's left half, not an empty placeholder.
        const QColor sample = image.pixelColor(size / 4, size / 2);
        EXPECT_GT(sample.blue(), 200);
        EXPECT_LT(sample.red(), 160);
    }
}

}  // namespace
}  // namespace rivanta::test
