#include "library/HomeViewController.h"

#include "core/VKDownloadData.h"
#include "core/VKGuideData.h"
#include "library/HomeShelfItem.h"
#include "library/ReadingRoad.h"
#include "library/VKMarkViewController.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QPushButton>

using platform::ui::Window;

namespace {

constexpr int kItemLeft = (Window::kWidth - HomeViewController::kItemsPerRow * HomeShelfItem::kWidth) / 2;

QRect itemFrame(int index)
{
    const int row = index / HomeViewController::kItemsPerRow;
    const int column = index % HomeViewController::kItemsPerRow;
    return {kItemLeft + column * HomeShelfItem::kWidth, 20 + row * HomeShelfItem::kHeight, HomeShelfItem::kWidth,
            HomeShelfItem::kHeight};
}

} // namespace

HomeViewController::HomeViewController(QObject *parent)
    : ViewController(parent)
{
}

void HomeViewController::loadView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("homeView"));
    view->setGeometry(0, 0, Window::kWidth, Window::kHeight);
    platform::ui::View::setBackgroundColor(view, Qt::white);

    auto *bookmarks = new QPushButton(QStringLiteral("我的书签"), view);
    bookmarks->setObjectName(QStringLiteral("bookmarksButton"));
    bookmarks->setGeometry(20, 12, 120, 36);
    bookmarks->setFont(platform::ui::Fonts::systemFont(16));
    connect(bookmarks, &QPushButton::clicked, this, &HomeViewController::showBookmarks);

    shelf_ = new platform::ui::ScrollView(Qt::Vertical, view);
    shelf_->setObjectName(QStringLiteral("homeShelf"));
    shelf_->setGeometry(0, kShelfTop, Window::kWidth, Window::kHeight - kShelfTop);
    setView(view);
}

void HomeViewController::viewDidLoad()
{
    QPointer<HomeViewController> self = this;
    showGuides(
        VKGuideData::sharedInstance().getNewestGuidesListWithSuccessBlock([self](const VKGuideList &guides, bool) {
            if (self)
                self->showGuides(guides);
        }));
}

void HomeViewController::showGuides(const VKGuideList &guides)
{
    guides_ = guides;
    for (auto *item : shelf_->contentView()->findChildren<HomeShelfItem *>(Qt::FindDirectChildrenOnly))
        delete item;
    for (int i = 0; i < guides_.size(); ++i) {
        auto *item = new HomeShelfItem(guides_.at(i), shelf_->contentView());
        item->setGeometry(itemFrame(i));
        item->show();
        connect(item, &HomeShelfItem::readRequested, this, &HomeViewController::readGuide);
    }
    const int rows = (static_cast<int>(guides_.size()) + kItemsPerRow - 1) / kItemsPerRow;
    shelf_->setContentSize(QSizeF(Window::kWidth, 40 + rows * HomeShelfItem::kHeight));
}

void HomeViewController::readGuide(const std::shared_ptr<VKGuide> &guide)
{
    ReadingRoad::openGuide(guide, this, view(), this, {});
}

VKMarkViewController *HomeViewController::markViewController() const
{
    return marks_;
}

void HomeViewController::dismissReaderViewController(ReaderViewController *reader)
{
    Q_UNUSED(reader);
    dismissViewController(true);
}

void HomeViewController::showBookmarks()
{
    if (!marks_) {
        marks_ = new VKMarkViewController(VKDownloadData::sharedInstance(), this);
        marks_->setHomeViewController(this);
    }
    // The bookmark button lies beside the list, so it closes what it opened.
    if (marks_->isViewLoaded() && marks_->view()->parentWidget() == view()) {
        platform::ui::View::removeFromSuperview(marks_->view());
        return;
    }
    platform::ui::View::addSubview(view(), marks_->view());
    marks_->refreshData();
}
