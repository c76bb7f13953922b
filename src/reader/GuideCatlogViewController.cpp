/*
 * Builds the catalogue table from the guide's page titles and acts as that table's data source and
 * delegate. loadView reads menu.json, turns the titles into CatalogueRow values using the current
 * page and bookmarks, and sizes the table with CatalogueRows::tableHeight; the row callbacks then
 * read only rows_. Choosing a row moves the highlight, reloads the old and new rows, closes the
 * popover and asks the reader for that page.
 */
#include "reader/GuideCatlogViewController.h"

#include "core/FilePathAttr.h"
#include "platform/ui/Popover.h"
#include "platform/ui/View.h"
#include "reader/ReaderLogging.h"
#include "reader/VKCatlogCell.h"

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::View;

namespace {
// The root view's height; the table inside it is sized from its rows.
constexpr int viewHeight = 752;
} // namespace

GuideCatlogViewController::GuideCatlogViewController(QObject *parent)
    : ViewController(parent)
{
}

void GuideCatlogViewController::setPopVC(platform::ui::Popover *popover)
{
    popVC_ = popover;
}

TableView *GuideCatlogViewController::contentView()
{
    // view() loads the view on first use, which is what creates contentView_.
    view();
    return contentView_;
}

QStringList GuideCatlogViewController::readTitles() const
{
    if (!guideId_) {
        qCWarning(lcReader) << "catalogue without a guide id";
        return {};
    }
    // A missing or malformed file gives an empty list, so the table shows no rows.
    return CatalogueRows::readMenuTitles(CatalogueRows::menuJsonPath(FilePathAttr::getBookPath(), *guideId_))
        .value_or(QStringList());
}

void GuideCatlogViewController::loadView()
{
    auto *root = new QWidget;
    root->setGeometry(0, 0, popoverWidth, viewHeight);
    setView(root);

    array_ = readTitles();
    // The current page and bookmarks must be set before this point; later changes do not reach the
    // rows.
    rows_ = CatalogueRows::rows(array_, currentPage_, bookmarks_);

    contentView_ = new TableView(root);
    contentView_->setObjectName("catalogueTable");
    View::setBackgroundColor(contentView_, Qt::white);
    contentView_->setDataSource(this);
    contentView_->setDelegate(this);
    // Example: three rows of 50 give a table 150 high; rows whose total passes 744 are cut to 744
    // and scroll.
    contentView_->setGeometry(0, 0, popoverWidth, qRound(CatalogueRows::tableHeight(rows_)));
}

int GuideCatlogViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return int(rows_.size());
}

platform::ui::TableViewCell *GuideCatlogViewController::cellForRowAtIndexPath(TableView *tableView,
                                                                              const IndexPath &indexPath)
{
    Q_UNUSED(tableView);
    const CatalogueRow &row = rows_.at(indexPath.row);
    // A fresh cell is made for each row asked for; none is reused.
    auto *cell = new VKCatlogCell;
    cell->updateWithCatLog(row);
    if (row.highlighted)
        cell->showHighlight();
    else
        cell->showNormal();
    if (row.marked)
        cell->showIcon();
    else
        cell->hideIcon();
    return cell;
}

double GuideCatlogViewController::heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView);
    return rows_.at(indexPath.row).height;
}

void GuideCatlogViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (popVC_)
        popVC_->dismissPopoverAnimated(true);
    // The old highlight is cleared only when it names an existing row.
    const int previous = currentPage_;
    if (previous >= 0 && previous < rows_.size())
        rows_[previous].highlighted = false;
    currentPage_ = indexPath.row;
    rows_[currentPage_].highlighted = true;
    tableView->reloadRowsAtIndexPaths({{0, previous}, indexPath});
    // Rows count from 0 and pages from 1: row 4 asks for page 5.
    if (auto *reader = currentVC_.get())
        reader->showDocumentPage(indexPath.row + 1);
    tableView->deselectRowAtIndexPath(indexPath, true);
}
