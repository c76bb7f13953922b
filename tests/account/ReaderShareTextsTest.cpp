/*
 * Checks the texts a reader sends when sharing a guide by mail or to Weibo. One test fixes the
 * wording and the product link read from the PRODUCT_WEB_URL setting. Another decides, case by
 * case, whether the guide's name is wrapped by the label helper's isolation. A third lays each
 * text out in a real label and checks that the words after a name containing a direction override
 * still display in reading order.
 */
#include "account/ReaderShareTexts.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "support/ScopedSetting.h"
#include "support/TextOrder.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ReaderShareTexts, NameTheGuideAndEndOnTheProductPage)
{
    // The setting holds only for this test's scope, and every text must end with its URL.
    testsupport::ScopedSetting product{"PRODUCT_WEB_URL", "http://product.example/tujian"};
    const QString name = QStringLiteral("京都");
    EXPECT_EQ(ReaderShareTexts::mailSubject("京都"),
              QStringLiteral("嘿！我正在用%1途笺—出境旅行指南APP，对你或许有用，强烈推荐！").arg(name));
    // The body is blocks separated by blank lines; exactly four are expected, greeting first and
    // download note last.
    const QStringList blocks = ReaderShareTexts::mailBody("京都").split("\n\n");
    ASSERT_EQ(blocks.size(), 4);
    EXPECT_EQ(blocks[0], "Hi~");
    EXPECT_TRUE(blocks[1].startsWith(QStringLiteral("我在#栾舟途笺#App里下载了%1途笺，").arg(name)));
    EXPECT_EQ(blocks[3], QStringLiteral("栾舟途笺App有iPhone、Android和iPad版本，下载地址是 "
                                        "http://product.example/tujian，快来下载看看吧！"));
    // The Weibo text differs from the mail body by naming the account with @ and ending with a
    // shorter link line.
    const QString sina = ReaderShareTexts::sinaText("京都");
    EXPECT_TRUE(sina.startsWith(QStringLiteral("我在@栾舟网 的#栾舟途笺#App里下载了%1途笺，").arg(name)));
    EXPECT_TRUE(sina.endsWith(QStringLiteral("你也来看看 http://product.example/tujian")));
}

// Only a name that could reorder the text around it is set apart; any other
// reaches the peer as written, without invisible marks.
TEST(ReaderShareTexts, OnlyANameThatCouldReorderTheTextIsSetApart)
{
    const struct {
        const char *what;
        QString name;
        bool setApart;
    } cases[] = {
        {"Chinese", u"京都"_s, false},
        {"Latin with digits and signs", u"Kyoto & Nara 2024 (v2)"_s, false},
        {"Latin with accents", u"Île-de-France"_s, false},
        {"a right-to-left embedding", u"京都\u202B"_s, true},
        {"a left-to-right override", u"\u202Dkyoto"_s, true},
        {"a right-to-left isolate", u"\u2067京都"_s, true},
        {"a right-to-left mark", u"京都\u200F"_s, true},
        {"a left-to-right mark", u"京都\u200E"_s, true},
        {"Hebrew", u"\u05D9\u05E8\u05D5\u05E9\u05DC\u05D9\u05DD"_s, true},
        {"Arabic beside Chinese", u"迪拜 \u062F\u0628\u064A"_s, true},
    };
    // Each case checks all three texts, so the name is treated the same in subject, body and Weibo
    // text.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The expected name is wrapped by the label helper's isolation only for names carrying
        // direction marks, embeddings, overrides, isolates or right-to-left letters.
        const QString sent = c.setApart ? platform::ui::Label::isolated(c.name) : c.name;
        EXPECT_EQ(ReaderShareTexts::mailSubject(c.name),
                  QStringLiteral("嘿！我正在用%1途笺—出境旅行指南APP，对你或许有用，强烈推荐！").arg(sent));
        EXPECT_TRUE(ReaderShareTexts::mailBody(c.name).contains(QStringLiteral("下载了%1途笺，").arg(sent)));
        EXPECT_TRUE(ReaderShareTexts::sinaText(c.name).contains(QStringLiteral("下载了%1途笺，").arg(sent)));
    }
}

// A direction mark or override in a guide's name stays inside the name: the
// texts around it read as written, in the mail as on the screens.
TEST(ReaderShareTexts, AGuidesNameCannotReorderTheTextAroundIt)
{
    QWidget parent;
    // A 4000-point label keeps each text on one line, so the reading order check sees a single
    // run.
    QLabel *line = platform::ui::Label::add(&parent, "shareLine", {0, 0, 4000, 20}, platform::ui::Fonts::systemFont(14),
                                            Qt::black);
    const QString after = QStringLiteral("途笺");
    // U+202E is the right-to-left override, tried at the end and at the start of a name.
    for (const QString &name : {u"京都\u202E"_s, u"\u202Ekyoto"_s}) {
        SCOPED_TRACE(name.toStdString());
        // The mail body is checked through its second block, the one that names the guide.
        const QString texts[] = {ReaderShareTexts::mailSubject(name), ReaderShareTexts::mailBody(name).split("\n\n")[1],
                                 ReaderShareTexts::sinaText(name)};
        for (const QString &text : texts) {
            line->setText(text);
            // Finds the first "途笺" after the end of the name, which is the word that directly
            // follows it.
            const qsizetype nameEnd = text.indexOf(after, text.indexOf(name) + name.size());
            ASSERT_GT(nameEnd, 0);
            // From the word's second character: its first shares its edge with
            // the invisible marks that end the name.
            EXPECT_TRUE(testsupport::showsTailInReadingOrder(line, nameEnd + 1)) << text.toStdString();
        }
    }
}
