/*
 * Builds a placeholder for the detail table, hidden at first and placed at kFrame, holding a
 * picture, a centred text label and a top line. showForTab picks the text and picture for the tab
 * and decides whether the placeholder shows.
 */
#include "library/DetailEmptyView.h"

#include "library/DetailTabBar.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QLabel>

using platform::ui::Images;

DetailEmptyView::DetailEmptyView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("detailEmptyView"));
    setGeometry(kFrame);
    platform::ui::View::setBackgroundColor(this, QColor(240, 240, 240));
    image_ = new platform::ui::ImageView(this);
    image_->setObjectName(QStringLiteral("detailEmptyImage"));
    image_->setGeometry(224, 40, 200, 150);
    label_ = platform::ui::Label::add(this, "detailEmptyLabel", {0, 210, 649, 30},
                                      platform::ui::Fonts::boldSystemFont(20), QColor(0xc8, 0xc8, 0xc8));
    label_->setAlignment(Qt::AlignCenter);
    line_ = platform::ui::ImageView::add(this, "detailEmptyLine", QStringLiteral("detail_line"), {0, 0, 668, 2});
    // Stays hidden until showForTab makes it visible.
    hide();
}

void DetailEmptyView::showForTab(int tab)
{
    // A tab other than comment or relation keeps the text and picture last set.
    if (tab == DetailTabBar::CommentTab) {
        label_->setText(QStringLiteral("当前途笺还没有评论"));
        image_->setImage(Images::named(QStringLiteral("blankComment")));
    } else if (tab == DetailTabBar::RelationTab) {
        label_->setText(QStringLiteral("当前途笺没有相关途笺"));
        image_->setImage(Images::named(QStringLiteral("blankGuide")));
    }
    // Shown for every tab except AboutTab; raise puts it above its siblings so the table does not
    // cover it.
    setVisible(tab != DetailTabBar::AboutTab);
    raise();
}

void DetailEmptyView::setLineVisible(bool visible)
{
    line_->setVisible(visible);
}
