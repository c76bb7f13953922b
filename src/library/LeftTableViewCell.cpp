/*
 * Builds and fills one sidebar row. The constructor makes the bold title, the light subtitle and
 * the icon view, and updadeByCategory fills them from a category. placeSubviews places the texts
 * and any background view again on each resize. The cell owns its background view, which the home
 * screen sets as a highlight; it is deleted when replaced or when the cell is deselected.
 */
#include "library/LeftTableViewCell.h"

#include "core/DeviceHelpers.h"
#include "core/VKGuideCategory.h"
#include "core/VKGuideCategoryData.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QLabel>

using platform::ui::Fonts;
using platform::ui::View;

namespace {

constexpr int kTextLeft = 43;
const QColor kSubtitleColour = QColor::fromRgbF(0.4f, 0.6f, 0.6f, 1.0f);

// The icon of a built-in category; none for the others.
QString iconName(qint64 categoryId)
{
    // Any other category, the newest one included, gets an empty name, which hides the icon.
    switch (categoryId) {
    case VKGuideCategoryData::kDownloadedCategoryId:
        return QStringLiteral("downgreen");
    case VKGuideCategoryData::kBookmarkCategoryId:
        return QStringLiteral("icon_bookmark");
    case VKGuideCategoryData::kMoreCategoryId:
        return QStringLiteral("moregreen");
    default:
        return {};
    }
}

} // namespace

LeftTableViewCell::LeftTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
    , titleLabel_(
          platform::ui::Label::add(this, "titleLabel", {}, Fonts::fontWithName(getBoldFontName(), 18), Qt::black))
    , subTitleLabel_(platform::ui::Label::add(this, "subTitleLabel", {}, Fonts::fontWithName(getLightFontName(), 13),
                                              kSubtitleColour))
    , iconView_(new platform::ui::ImageView(this))
{
    View::setTag(titleLabel_, kTitleTag);
    iconView_->setObjectName(QStringLiteral("iconView"));
    setSelectionStyle(SelectionStyle::None);
    placeSubviews();
}

void LeftTableViewCell::updadeByCategory(const VKGuideCategory &category)
{
    titleLabel_->setText(category.categoryName);
    subTitleLabel_->setText(category.categoryNameEn);
    const qint64 id = category.categoryId.toLongLong();
    // The newest category shows a fixed subtitle in place of its English name.
    if (id == VKGuideCategoryData::kNewestCategoryId)
        subTitleLabel_->setText(QStringLiteral("Featured"));
    const QString icon = iconName(id);
    iconView_->setImage(icon.isEmpty() ? QPixmap() : platform::ui::Images::named(icon));
    // The icon keeps its image's own size, placed at 13,13. With no icon, the empty pixmap gives
    // an empty frame and the view is hidden.
    iconView_->setGeometry(QRect(QPoint(13, 13), iconView_->image().size()));
    iconView_->setVisible(!icon.isEmpty());
}

void LeftTableViewCell::setBackgroundView(QWidget *view)
{
    // Setting the same view again must not delete the view being kept.
    if (backgroundView_ == view)
        return;
    // The QPointer is null if the old view was already destroyed, and deleting null does nothing.
    delete backgroundView_;
    backgroundView_ = view;
    if (!view)
        return;
    view->setParent(this);
    view->setGeometry(rect());
    // Lowered so the labels and the icon stay drawn above it.
    view->lower();
    view->show();
}

void LeftTableViewCell::setSelected(bool selected, bool animated)
{
    TableViewCell::setSelected(selected, animated);
    if (!selected)
        setBackgroundView(nullptr);
}

void LeftTableViewCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    placeSubviews();
}

void LeftTableViewCell::placeSubviews()
{
    titleLabel_->setGeometry(kTextLeft, 5, width() - kTextLeft, 30);
    subTitleLabel_->setGeometry(kTextLeft, 29, width() - kTextLeft, 21);
    if (backgroundView_)
        backgroundView_->setGeometry(rect());
}
