#pragma once

#include "core/GuideId.h"
#include "platform/foundation/KeyedCoding.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "reader/CatalogueRows.h"
#include "reader/GuideCatlogViewControllerDelegate.h"

#include <QPointer>

namespace platform::ui {
class Popover;
}

// The reader's catalogue: one row per page title of the guide's "menu.json",
// shown in a popover. The opener sets the properties before it reads
// contentView(); choosing a row closes the popover and sends the page to
// currentVC. Each opening makes a fresh catalogue: nothing is cached.
class GuideCatlogViewController : public platform::ui::ViewController,
                                  public platform::ui::TableViewDataSource,
                                  public platform::ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int popoverWidth = int(CatalogueRows::tableWidth);

    explicit GuideCatlogViewController(QObject *parent = nullptr);

    // Names the folder of "menu.json".
    void setGuideId(GuideId guideId) { guideId_ = guideId; }
    // Page numbers from 1, read once when the view loads.
    void setBookmarks(const platform::foundation::IndexSet &bookmarks) { bookmarks_ = bookmarks; }
    // The row of the reader's page, from 0.
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int row) { currentPage_ = row; }
    void setCurrentVC(GuideCatlogViewControllerDelegate *reader) { currentVC_ = reader; }
    // Dismissed when a row is chosen.
    void setPopVC(platform::ui::Popover *popover);

    // The list; loads the view. Its height is the popover's: all rows, up to
    // the room below the toolbar, past which it scrolls.
    platform::ui::TableView *contentView();
    // All rows together, with no limit.
    qreal getBookmarksHight() const { return CatalogueRows::getBookmarksHight(rows_); }

    int numberOfRowsInSection(platform::ui::TableView *tableView, int section) override;
    platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *tableView,
                                                       const platform::ui::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView *tableView,
                                   const platform::ui::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView *tableView, const platform::ui::IndexPath &indexPath) override;

protected:
    void loadView() override;
    QString pageName() const override { return QStringLiteral("书签页面"); }

private:
    QStringList readTitles() const;

    std::optional<GuideId> guideId_;
    platform::foundation::IndexSet bookmarks_;
    int currentPage_ = 0;
    platform::foundation::WeakDelegate<GuideCatlogViewControllerDelegate> currentVC_;
    QPointer<platform::ui::Popover> popVC_;
    QStringList array_;
    QList<CatalogueRow> rows_;
    platform::ui::TableView *contentView_ = nullptr;
};
