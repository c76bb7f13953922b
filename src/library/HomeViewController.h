#pragma once

#include "core/VKGuideCategory.h"
#include "library/HomeUpdateBadge.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <memory>

class VKCategoryGuideViewController;
class VKDownloadData;
class VKDownloadViewController;
class VKGuideCategoryData;
class VKMarkViewController;
class VKMoreViewController;
class VKNewestGuideViewController;
class VKSearchViewController;
struct VKAPIError;

// The root screen: a top bar with the logo and the search field, the
// category sidebar with the update badge and the advertisement strip at its
// foot, and beside it one child screen at a time for the remembered category
// or the search. The child screens present the reader and the browser
// through it.
class HomeViewController : public platform::ui::ViewController,
                           public platform::ui::TableViewDataSource,
                           public platform::ui::TableViewDelegate,
                           public platform::ui::SearchBarDelegate,
                           public platform::ui::TapGestureRecognizerDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 58;
    static constexpr int kSidebarWidth = 165;
    static constexpr QRect kSidebarFrame{0, 45, kSidebarWidth, 960};
    static constexpr QRect kSearchBarFrame{568, -1, 185, 44};
    static constexpr QRect kLogoFrame{314, 6, 139, 28};
    static constexpr int kToolbarImageTag = 799;

    // The images the home screen shows first, its own and its first list's.
    static const QStringList &firstImages();

    // The program's home screen, over the shared stores.
    explicit HomeViewController(QObject *parent = nullptr);
    HomeViewController(VKGuideCategoryData &categories, VKDownloadData &downloads, QObject *parent = nullptr);

    // Null until the view is loaded.
    platform::ui::TableView *tableViewLeft() const { return tableViewLeft_; }
    platform::ui::SearchBar *searchBar() const { return searchBar_; }
    HomeUpdateBadge *updateBadge() const { return numberImageView_; }

    // Asks the category store for the list and shows the remembered category.
    void loadCategoryData();
    // Shows the remembered category again (the first when the list has
    // become shorter), highlighted in the sidebar.
    void dalaySelectTableView();
    void showWithCategory(const std::shared_ptr<VKGuideCategory> &category);
    // Recounts the downloaded guides that have a newer edition.
    void showUpdateGuideNumber();

    // Sidebar.
    int numberOfSectionsInTableView(platform::ui::TableView *tableView) override;
    int numberOfRowsInSection(platform::ui::TableView *tableView, int section) override;
    platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *tableView,
                                                       const platform::ui::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView *tableView,
                                   const platform::ui::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::ui::TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(platform::ui::TableView *tableView, int section) override;
    QWidget *viewForFooterInSection(platform::ui::TableView *tableView, int section) override;
    // Chooses the row's category; the table itself never selects.
    std::optional<platform::ui::IndexPath> willSelectRowAtIndexPath(platform::ui::TableView *tableView,
                                                                    const platform::ui::IndexPath &indexPath) override;

    // Search field.
    bool searchBarShouldBeginEditing(platform::ui::SearchBar *searchBar) override;
    void textDidChange(platform::ui::SearchBar *searchBar, const QString &searchText) override;
    void searchBarSearchButtonClicked(platform::ui::SearchBar *searchBar) override;

    // A tap anywhere but on the search field puts the keyboard away.
    bool shouldReceiveTouch(platform::ui::TapGestureRecognizer *recognizer, QWidget *touchedView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    QString pageName() const override { return QStringLiteral("首页"); }
    // The child screen on the home view comes and goes with the home screen.
    QList<platform::ui::ViewController *> appearanceChildren() const override;

private:
    QList<platform::ui::ViewController *> children() const;
    void buildTopBar(QWidget *view);
    void buildSidebar(QWidget *view);
    void observeNotifications();
    void replaceCategories(const VKGuideCategoryList &categories);
    void categoryRefreshFailed(const VKAPIError &error);
    void chooseCategory(int section);
    void showTheSelectedCell();
    void deselectedCell(bool animated);
    void clearTheView();
    void placeUpdateBadge();
    void resignSearchBar();
    template <class Child>
    Child *shownChild(QPointer<Child> &child);
    template <class Child>
    Child *makeChild();

    VKGuideCategoryData &categoryStore_;
    VKDownloadData &downloads_;
    VKGuideCategoryList categoryArray_;
    quint32 lastSelectedIndex_ = 0;
    // Whether the remembered row shows its highlight (the search takes it away).
    bool highlighted_ = false;
    QPointer<platform::ui::TableView> tableViewLeft_;
    QPointer<platform::ui::SearchBar> searchBar_;
    QPointer<HomeUpdateBadge> numberImageView_;
    QPointer<VKNewestGuideViewController> newestGuideVC_;
    QPointer<VKDownloadViewController> downloadGuideVC_;
    QPointer<VKCategoryGuideViewController> categoryGuideVC_;
    QPointer<VKSearchViewController> searchGuideVC_;
    QPointer<VKMarkViewController> markVC_;
    QPointer<VKMoreViewController> moreViewController_;
};
