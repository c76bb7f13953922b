/*
 * Builds the sidebar's update badge: a background image with a centred white bold label over it.
 * The badge stays hidden until showCount gets a positive count. Its text is capped at kMaxShown,
 * and its frame is taken from the downloaded row's frame.
 */
#include "library/HomeUpdateBadge.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"

#include <QLabel>

#include <algorithm>

HomeUpdateBadge::HomeUpdateBadge(QWidget *parent)
    : ImageView(platform::ui::Images::named(QStringLiteral("numberBack")), parent)
    , numberLabel_(platform::ui::Label::add(this, "numberLabel", QRect(0, 0, kSide, kSide),
                                            platform::ui::Fonts::boldSystemFont(14), Qt::white))
{
    setObjectName(QStringLiteral("numberImageView"));
    numberLabel_->setAlignment(Qt::AlignCenter);
    hide();
}

void HomeUpdateBadge::showCount(qsizetype count)
{
    numberLabel_->setText(text(count));
    setVisible(count > 0);
}

QString HomeUpdateBadge::text(qsizetype count)
{
    // For example, a count of 250 shows as "99".
    return QString::number(std::min<qsizetype>(count, kMaxShown));
}

QRect HomeUpdateBadge::frameOnRow(const QRect &rowRect)
{
    // The left edge is fixed; a row whose top is 116 gives QRect(136, 118, 20, 20).
    return {kLeft, rowRect.top() + 2, kSide, kSide};
}
