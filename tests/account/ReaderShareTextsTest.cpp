#include "account/ReaderShareTexts.h"

#include "support/ScopedSetting.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(ReaderShareTexts, NameTheGuideAndEndOnTheProductPage)
{
    testsupport::ScopedSetting product{"PRODUCT_WEB_URL", "http://product.example/tujian"};
    EXPECT_EQ(ReaderShareTexts::mailSubject("京都"),
              QStringLiteral("嘿！我正在用京都途笺—出境旅行指南APP，对你或许有用，强烈推荐！"));
    const QStringList blocks = ReaderShareTexts::mailBody("京都").split("\n\n");
    ASSERT_EQ(blocks.size(), 4);
    EXPECT_EQ(blocks[0], "Hi~");
    EXPECT_TRUE(blocks[1].startsWith(QStringLiteral("我在#栾舟途笺#App里下载了京都途笺，")));
    EXPECT_EQ(blocks[3], QStringLiteral("栾舟途笺App有iPhone、Android和iPad版本，下载地址是 "
                                        "http://product.example/tujian，快来下载看看吧！"));
    const QString sina = ReaderShareTexts::sinaText("京都");
    EXPECT_TRUE(sina.startsWith(QStringLiteral("我在@栾舟网 的#栾舟途笺#App里下载了京都途笺，")));
    EXPECT_TRUE(sina.endsWith(QStringLiteral("你也来看看 http://product.example/tujian")));
}
