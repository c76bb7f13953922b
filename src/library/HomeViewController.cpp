/*
 * Runs the home screen. loadView builds the top bar, the sidebar table with its update badge, and
 * a tap recogniser that puts the search keyboard away; viewDidLoad then loads the categories and
 * the update count. The sidebar's rows come from categoryArray_. Choosing a row, or the reader's
 * category notification, goes through dalaySelectTableView to showWithCategory. That method
 * removes whatever child is shown and puts a single child controller on the home view; each child
 * is made on first need and kept in a QPointer. Focusing the search field swaps the child for the
 * search list and drops the sidebar highlight, and clearing the text brings back the remembered
 * category.
 */
#include "library/HomeViewController.h"

#include "core/DeviceHelpers.h"
#include "core/DownloadManageQueue.h"
#include "core/Toast.h"
#include "core/VKDownloadData.h"
#include "core/VKGuideCategoryData.h"
#include "library/GridView.h"
#include "library/HomeAdStrip.h"
#include "library/HomeUpdateBadge.h"
#include "library/LeftTableViewCell.h"
#include "library/LibraryLogging.h"
#include "library/VKCategoryGuideViewController.h"
#include "library/VKDownloadViewController.h"
#include "library/VKGuideView.h"
#include "library/VKMarkViewController.h"
#include "library/VKMoreViewController.h"
#include "library/VKNewestGuideViewController.h"
#include "library/VKSearchViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "reader/ReaderViewController.h"

#include <QDebug>

using platform::services::AnalyticsRecorder;
using platform::ui::Images;
using platform::ui::ImageView;
using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::View;
using platform::ui::Window;

namespace {

// Used both to dequeue and to construct cells in cellForRowAtIndexPath, so recycled rows are found
// again.
const QString kCellIdentifier = QStringLiteral("LeftTableViewCell");

// The last search, kept for the whole process: none, or the text last searched.
std::optional<QString> &lastSearch()
{
    static std::optional<QString> search;
    return search;
}

} // namespace

const QStringList &HomeViewController::firstImages()
{
    // Those the views take as they are made first, then those taken when
    // painted; the logo early, as its text has the fonts read in meanwhile.
    static const QStringList names{
        "searchClear", "searchBar",   "titlelogo",     "downgreen",  "icon_bookmark",
        "moregreen",   "fengge",      "leftpressdown", "numberBack", "dafault_operation_home",
        "normalframe", "defaultbook", "home_line",     "background", "toolbarimage"};
    return names;
}

// Uses the shared singletons; the three-argument constructor takes the stores directly.
HomeViewController::HomeViewController(QObject *parent)
    : HomeViewController(VKGuideCategoryData::sharedInstance(), VKDownloadData::sharedInstance(), parent)
{
}

HomeViewController::HomeViewController(VKGuideCategoryData &categories, VKDownloadData &downloads, QObject *parent)
    : ViewController(parent)
    , categoryStore_(categories)
    , downloads_(downloads)
{
    // Observers are registered before any view exists. resignSearchBar and showUpdateGuideNumber
    // check their widgets for that reason, and dalaySelectTableView returns while no categories
    // are loaded.
    observeNotifications();
}

void HomeViewController::observeNotifications()
{
    auto &center = platform::foundation::NotificationCenter::defaultCenter();
    center.addObserver(this, kResignSearchBarNotification, [this](const QVariantMap &) { resignSearchBar(); });
    // This notification shows the remembered category again from the current list, without asking
    // the store.
    center.addObserver(this, QString::fromLatin1(ReaderViewController::kLastSelectCategoryNotification),
                       [this](const QVariantMap &) { dalaySelectTableView(); });
    center.addObserver(this, refreshUpdatedLabelNumberNotification,
                       [this](const QVariantMap &) { showUpdateGuideNumber(); });
}

void HomeViewController::loadView()
{
    // The root view covers the whole window. The background starts at y 36, and the toolbar image
    // added after it is drawn above it.
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("homeView"));
    view->setGeometry(0, 0, Window::kWidth, Window::kHeight);
    View::setBackgroundColor(view, Qt::white);
    ImageView::add(view, "background", QStringLiteral("background"), QRect(0, 36, 768, 988));
    buildTopBar(view);
    buildSidebar(view);

    // Taps anywhere on the home view put the keyboard away. shouldReceiveTouch, reached through
    // the delegate, refuses taps on the search bar so the field can still take focus.
    auto *hideKeybord = new platform::ui::TapGestureRecognizer([this](auto *) { resignSearchBar(); }, view);
    hideKeybord->setDelegate(this);
    hideKeybord->addToView(view);
    setView(view);
}

void HomeViewController::buildTopBar(QWidget *view)
{
    auto *toolbarImage =
        ImageView::add(view, "toolbarimage", QStringLiteral("toolbarimage"), QRect(0, 0, Window::kWidth, 45));
    View::setTag(toolbarImage, kToolbarImageTag);
    auto *toolbarV = new QWidget(view);
    toolbarV->setObjectName(QStringLiteral("toolbarV"));
    toolbarV->setGeometry(0, 0, Window::kWidth, 44);
    ImageView::add(toolbarV, "titlelogo", QStringLiteral("titlelogo"), kLogoFrame);

    searchBar_ = new platform::ui::SearchBar(toolbarV);
    searchBar_->setObjectName(QStringLiteral("searchBar"));
    searchBar_->setGeometry(kSearchBarFrame);
    searchBar_->setBackgroundColor(Qt::transparent);
    // Only from system version 5 up does the bar get its background image; below that it keeps
    // just the transparent colour.
    if (getSystemVersion() >= 5)
        searchBar_->setBackgroundImage(Images::named(QStringLiteral("searchBar")));
    searchBar_->setDelegate(this);
}

void HomeViewController::buildSidebar(QWidget *view)
{
    tableViewLeft_ = new TableView(view);
    tableViewLeft_->setObjectName(QStringLiteral("tableViewLeft"));
    // kSidebarFrame starts at y 45, directly under the 45-high toolbar image.
    tableViewLeft_->setGeometry(kSidebarFrame);
    tableViewLeft_->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableViewLeft_->setBounces(true);
    tableViewLeft_->setDataSource(this);
    tableViewLeft_->setDelegate(this);
    // In the sidebar's content, so that it scrolls with the rows.
    numberImageView_ = new HomeUpdateBadge(tableViewLeft_->contentView());
}

void HomeViewController::viewDidLoad()
{
    // Categories come first, so the badge that follows can be placed beside the downloaded row
    // when the list is already known.
    loadCategoryData();
    showUpdateGuideNumber();
}

void HomeViewController::loadCategoryData()
{
    // If a callback arrives after this controller is destroyed, the QPointer is null and the
    // callback does nothing.
    QPointer<HomeViewController> self = this;
    // The store returns a list at once as its value, and also takes one callback for a refreshed
    // list and one for failure.
    const VKGuideCategoryList now = categoryStore_.getGuideCategoryListWithSuccess(
        [self](const VKGuideCategoryList &categories) {
            if (!self)
                return;
            self->replaceCategories(categories);
            self->dalaySelectTableView();
        },
        [self](const VKAPIError &error) {
            if (self)
                self->categoryRefreshFailed(error);
        });
    // Here the list is replaced only when its size changes: with 8 rows shown, 9 returned reloads
    // the table, but 8 returned keeps the rows shown. The success callback always replaces the
    // list.
    if (now.size() != categoryArray_.size())
        replaceCategories(now);
    // Runs even without a reload, so every load shows the remembered category's child again.
    dalaySelectTableView();
}

void HomeViewController::replaceCategories(const VKGuideCategoryList &categories)
{
    // The badge is placed again after the reload because the downloaded row may have moved.
    categoryArray_ = categories;
    tableViewLeft_->reloadData();
    placeUpdateBadge();
}

void HomeViewController::categoryRefreshFailed(const VKAPIError &error)
{
    qCDebug(lcLibrary) << "category refresh failed:" << error.domain << error.code;
    // A toast over the home view reports each failure. The debug line above only appears when
    // lcLibrary's debug level is enabled.
    Toast::makeToast(view(), QStringLiteral("获取网络数据失败"), 1.0, QStringLiteral("center"), false);
}

void HomeViewController::dalaySelectTableView()
{
    // With no categories there is nothing to select, and at() below needs an element.
    if (categoryArray_.isEmpty())
        return;
    // An index left beyond a shortened list falls back to the first row; for example, index 7 with
    // 5 categories becomes 0.
    if (lastSelectedIndex_ >= quint32(categoryArray_.size()))
        lastSelectedIndex_ = 0;
    showTheSelectedCell();
    showWithCategory(categoryArray_.at(lastSelectedIndex_));
}

void HomeViewController::showTheSelectedCell()
{
    const IndexPath path{int(lastSelectedIndex_), 0};
    // The highlight is drawn by hand with the pressed image, since LeftTableViewCell has no
    // selection style. The row may have no cell yet; highlighted_ then lets cellForRowAtIndexPath
    // add the image when the cell is built.
    tableViewLeft_->selectRowAtIndexPath(path, true);
    highlighted_ = true;
    if (auto *cell = qobject_cast<LeftTableViewCell *>(tableViewLeft_->cellForRowAtIndexPath(path)))
        cell->setBackgroundView(new ImageView(Images::named(QStringLiteral("leftpressdown"))));
}

void HomeViewController::deselectedCell(bool animated)
{
    const IndexPath path{int(lastSelectedIndex_), 0};
    tableViewLeft_->selectRowAtIndexPath(path, animated);
    // Cleared so that rows rebuilt during a search come back without the pressed image.
    highlighted_ = false;
    if (auto *cell = qobject_cast<LeftTableViewCell *>(tableViewLeft_->cellForRowAtIndexPath(path)))
        cell->setBackgroundView(nullptr);
}

QList<platform::ui::ViewController *> HomeViewController::children() const
{
    // Entries are null for children not made yet, and appearanceChildren skips them.
    return {newestGuideVC_, downloadGuideVC_, categoryGuideVC_, searchGuideVC_, markVC_, moreViewController_};
}

QList<platform::ui::ViewController *> HomeViewController::appearanceChildren() const
{
    QList<platform::ui::ViewController *> shown;
    for (platform::ui::ViewController *child : children())
        if (child && child->isViewLoaded()) {
            const QWidget *parent = child->view()->parentWidget();
            if (parent && owning(parent) == this)
                shown.append(child);
        }
    return shown;
}

// Children are told they leave and come on screen, so a list that acts on
// appearing (the downloaded list's update-all bar) does so on every switch.
void HomeViewController::clearTheView()
{
    for (platform::ui::ViewController *child : appearanceChildren()) {
        // Marked off screen before removal, so that shownChild can later mark it on screen again.
        child->setOnScreen(false);
        View::removeFromSuperview(child->view());
    }
}

template <class Child>
Child *HomeViewController::makeChild()
{
    // By default a child takes only the home controller as its parent.
    return new Child(this);
}

template <>
VKMarkViewController *HomeViewController::makeChild<VKMarkViewController>()
{
    // The bookmark list is the only specialised child; it also gets this controller's download
    // store.
    return new VKMarkViewController(downloads_, this);
}

// The child, made on first need, with its view on the home view.
template <class Child>
Child *HomeViewController::shownChild(QPointer<Child> &child)
{
    if (!child) {
        child = makeChild<Child>();
        // Set only at creation; the same child object is reused on later switches.
        child->setHomeViewController(this);
    }
    // Added again on every call, because clearTheView took it off the home view.
    View::addSubview(view(), child->view());
    // A child is told it is on screen only when the home screen itself is.
    if (isOnScreen())
        child->setOnScreen(true);
    return child;
}

void HomeViewController::showWithCategory(const std::shared_ptr<VKGuideCategory> &category)
{
    clearTheView();
    // toLongLong gives 0 for a non-numeric id, and that 0 is then matched like any other number.
    switch (category->categoryId.toLongLong()) {
    case VKGuideCategoryData::kNewestCategoryId:
        AnalyticsRecorder::event(QStringLiteral("mainClickNew"));
        shownChild(newestGuideVC_)->reloadGuideData();
        break;
    case VKGuideCategoryData::kDownloadedCategoryId:
        AnalyticsRecorder::event(QStringLiteral("mainClickDownloaded"));
        shownChild(downloadGuideVC_)->reloadGuideData();
        break;
    case VKGuideCategoryData::kBookmarkCategoryId:
        AnalyticsRecorder::event(QStringLiteral("mainClickBookmark"));
        shownChild(markVC_)->refreshData();
        break;
    case VKGuideCategoryData::kMoreCategoryId:
        AnalyticsRecorder::event(QStringLiteral("mainClickMoreInfo"));
        shownChild(moreViewController_)->tableView()->reloadData();
        break;
    // Any other id is a server category. It goes to the shared category list child and is recorded
    // with its name.
    default:
        AnalyticsRecorder::event(QStringLiteral("mainClickCatalog"), category->categoryName);
        shownChild(categoryGuideVC_)->showWithGuideCategory(category);
        break;
    }
}

void HomeViewController::showUpdateGuideNumber()
{
    if (!numberImageView_)
        return;
    // The count is the size of the download store's update list; 120 shows as 99, and 0 hides the
    // badge.
    numberImageView_->showCount(downloads_.arrayOfUpdateGuide().size());
    placeUpdateBadge();
}

// Beside the downloaded row, wherever the server's categories put it.
void HomeViewController::placeUpdateBadge()
{
    // The row is found by id, not by position, because the sidebar's order comes from the category
    // list.
    const auto downloaded = std::find_if(categoryArray_.cbegin(), categoryArray_.cend(), [](const auto &category) {
        return category->categoryId.toLongLong() == VKGuideCategoryData::kDownloadedCategoryId;
    });
    // With no downloaded category in the list, the badge keeps its last frame.
    if (downloaded == categoryArray_.cend())
        return;
    // Each category is its own section of one row, so its list index is its section.
    const int section = int(downloaded - categoryArray_.cbegin());
    numberImageView_->setGeometry(HomeUpdateBadge::frameOnRow(tableViewLeft_->rectForRowAtIndexPath({section, 0})));
    // Raised because rows the table lays out could otherwise cover it.
    numberImageView_->raise();
}

int HomeViewController::numberOfSectionsInTableView(TableView *tableView)
{
    Q_UNUSED(tableView);
    // One section per category, plus a last empty section whose footer holds the advertisement
    // strip. For example, 6 categories give 7 sections, the last with 0 rows.
    return int(categoryArray_.size()) + 1;
}

int HomeViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    return section < categoryArray_.size() ? 1 : 0;
}

platform::ui::TableViewCell *HomeViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = qobject_cast<LeftTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell)
        cell = new LeftTableViewCell(kCellIdentifier);
    // indexPath.section indexes categoryArray_ directly. The extra last section has no rows, so it
    // never reaches this line.
    cell->updadeByCategory(*categoryArray_.at(indexPath.section));
    // A remembered row that comes back into sight keeps its highlight.
    if (highlighted_ && indexPath.section == int(lastSelectedIndex_))
        cell->setBackgroundView(new ImageView(Images::named(QStringLiteral("leftpressdown"))));
    // The table lays the cell over the badge once this returns.
    QMetaObject::invokeMethod(numberImageView_.data(), &QWidget::raise, Qt::QueuedConnection);
    return cell;
}

double HomeViewController::heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    return kRowHeight;
}

double HomeViewController::heightForHeaderInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    // No gap above the first row, and 2 above each later section, which is where the separators
    // are drawn.
    return section == 0 ? 0 : 2;
}

double HomeViewController::heightForFooterInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    // The last section's footer is as tall as the sidebar is wide (165), which gives the
    // advertisement strip its room.
    return section == categoryArray_.size() ? kSidebarWidth : 0;
}

// Separators stand above the last three categories and above the strip.
QWidget *HomeViewController::viewForHeaderInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    auto *header = new QWidget;
    // With 6 categories the test is section >= 3, so sections 3, 4, 5 and the strip's section 6
    // get a separator. With fewer than 3 categories the bound is negative and every section gets
    // one.
    if (section >= categoryArray_.size() - 3) {
        const QPixmap separator = Images::named(QStringLiteral("fengge"));
        auto *image = new ImageView(separator, header);
        image->setObjectName(QStringLiteral("fengge"));
        // Centred on y 1, the middle of the 2-high header; a 10-high image spans -4 to 6.
        image->setGeometry(QRect(QPoint(0, 1 - separator.height() / 2), separator.size()));
    }
    return header;
}

// A new strip each time the sidebar loads.
QWidget *HomeViewController::viewForFooterInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    return section == categoryArray_.size() ? new HomeAdStrip(this) : nullptr;
}

std::optional<IndexPath> HomeViewController::willSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView);
    chooseCategory(indexPath.section);
    return std::nullopt;
}

void HomeViewController::chooseCategory(int section)
{
    // The download state is written to file on every category change.
    downloads_.writeDownloadInfoToFile();
    searchBar_->setText(QString());
    // The new index is stored before the reload, so dalaySelectTableView, reached from
    // loadCategoryData, shows this category.
    lastSelectedIndex_ = quint32(section);
    showTheSelectedCell();
    loadCategoryData();
    // This controller observes the same notification, so the post also recounts its own badge.
    platform::foundation::NotificationCenter::defaultCenter().post(refreshUpdatedLabelNumberNotification);
}

bool HomeViewController::searchBarShouldBeginEditing(platform::ui::SearchBar *searchBar)
{
    Q_UNUSED(searchBar);
    AnalyticsRecorder::event(QStringLiteral("mainClickSearch"));
    // Focusing the field always swaps the current child for the search list, started with no text.
    // It also removes the sidebar highlight with animation.
    clearTheView();
    shownChild(searchGuideVC_)->searchText(std::nullopt);
    deselectedCell(true);
    return true;
}

void HomeViewController::textDidChange(platform::ui::SearchBar *searchBar, const QString &searchText)
{
    const QString text = searchText.trimmed();
    // A lastSearch with no value marks the first change since the last search ended, and the
    // highlight is then removed at once. If that first change is empty text, nothing else happens.
    if (!lastSearch()) {
        lastSearch() = text;
        deselectedCell(false);
    }
    // Text that is not empty runs the search only if the search list exists, which
    // searchBarShouldBeginEditing ensures.
    if (!text.isEmpty()) {
        if (searchGuideVC_)
            searchGuideVC_->searchText(text);
        lastSearch() = text;
    } else if (!lastSearch()->isEmpty()) {
        // Text emptied after a non-empty search brings back the remembered category, puts the
        // keyboard away and resets lastSearch. Typing "ab" and then deleting both letters searches
        // "a", "ab" and "a"; the final "" brings the category back.
        dalaySelectTableView();
        searchBar->resignFirstResponder();
        lastSearch().reset();
    }
}

void HomeViewController::searchBarSearchButtonClicked(platform::ui::SearchBar *searchBar)
{
    searchBar->resignFirstResponder();
    // Keeps the text untrimmed; the search itself runs from textDidChange while the text is typed.
    lastSearch() = searchBar->text();
}

bool HomeViewController::shouldReceiveTouch(platform::ui::TapGestureRecognizer *recognizer, QWidget *touchedView)
{
    Q_UNUSED(recognizer);
    // Refuses taps on the search bar or any widget inside it. With no search bar, every tap is
    // accepted.
    return !searchBar_ || (touchedView != searchBar_ && !searchBar_->isAncestorOf(touchedView));
}

void HomeViewController::resignSearchBar()
{
    // Checked because the observer is registered before loadView creates the bar.
    if (searchBar_)
        searchBar_->resignFirstResponder();
}
