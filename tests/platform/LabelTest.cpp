/*
 * Checks that Label::isolated keeps a user's name from pulling the date that follows it out of
 * reading order. For each name with direction marks, the plain concatenation is first shown to
 * misplace the date. The isolated form is then shown to keep the date in place, without a line
 * break.
 */
#include "platform/ui/Label.h"
#include "platform/ui/Fonts.h"
#include "support/TextOrder.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::ui::Label;

// A name from a user, however its direction marks are left, keeps the date
// beside it in order and after it.
TEST(Label, OutsideTextKeepsTheTextBesideItInOrder)
{
    const struct {
        const char *what;
        QString name;
    } cases[] = {
        {"a right-to-left override left open", u"tujian\u202E"_s},
        {"a right-to-left mark", u"tujian\u200F"_s},
        {"a Hebrew name", u"\u05E9\u05DC\u05D5\u05DD"_s},
        {"an Arabic name with digits", u"\u0645\u062D\u0645\u062F 12"_s},
        {"a stray pop before an override", u"a\u2069\u202E"_s},
        {"a right-to-left isolate left open", u"\u2067\u05E9\u05DC"_s},
        {"an override on a second line", u"a\n\u202E"_s},
    };
    QWidget parent;
    QLabel *label = Label::add(&parent, "nameAndDate", {0, 0, 600, 20}, platform::ui::Fonts::systemFont(14), Qt::gray);
    const QString date = u"2013-06-01"_s;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        label->setText(c.name + u"  "_s + date);
        // The tail starts at the text's length minus the date's length, so only the date's own
        // characters are checked.
        EXPECT_FALSE(testsupport::showsTailInReadingOrder(label, label->text().size() - date.size()))
            << "the case shows the fault without isolation";
        label->setText(Label::isolated(c.name) + u"  "_s + date);
        EXPECT_TRUE(testsupport::showsTailInReadingOrder(label, label->text().size() - date.size()));
        // Spaces and the date hold no newline, so this shows that isolated() returns none, even
        // for the name with a line break in it.
        EXPECT_FALSE(label->text().contains(u'\n'));
    }
    EXPECT_EQ(Label::isolated({}), QString()) << "nothing to set apart";
}
