#include "reader/PixelBufferPool.h"

#include <gtest/gtest.h>

// Once the 767x993 image and its copy are out of scope, its buffer serves a 768x542 request, which
// needs fewer bytes. A second 767x993 request while the landscape image still holds that buffer
// gets a different one. Rows are packed with no padding at 4 bytes per pixel.
TEST(PixelBufferPoolTest, ABufferLetGoServesTheNextImageOfAnyNoLargerSize)
{
    const uchar *portraitBuffer = nullptr;
    {
        QImage portrait = PixelBufferPool::image(QSize(767, 993), QImage::Format_RGB32);
        ASSERT_EQ(portrait.size(), QSize(767, 993));
        EXPECT_EQ(portrait.bytesPerLine(), 767 * 4);
        portrait.fill(Qt::white);
        portraitBuffer = portrait.constBits();
        QImage copy = portrait;
    }
    QImage landscape = PixelBufferPool::image(QSize(768, 542), QImage::Format_RGB32);
    EXPECT_EQ(landscape.constBits(), portraitBuffer);
    QImage another = PixelBufferPool::image(QSize(767, 993), QImage::Format_RGB32);
    EXPECT_NE(another.constBits(), portraitBuffer) << "the kept buffer is still in use";
}
