#include "account/ShareKitViewController.h"

#include "core/RatingKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/StorePages.h"

#include <QListWidget>

namespace {
const QString kComment = QStringLiteral("发表评论");
const QString kErrorReport = QStringLiteral("纠错");
const QString kStoreReview = QStringLiteral("去AppStore评价");
const QString kWeibo = QStringLiteral("通过新浪微博分享");
const QString kMail = QStringLiteral("通过邮件分享");
} // namespace

ShareKitViewController::ShareKitViewController(QObject *parent)
    : ViewController(parent)
{
}

QStringList ShareKitViewController::rowTitles() const
{
    QStringList rows;
    if (readFlag_)
        rows << kComment << kErrorReport;
    if (barTitle_ != QStringLiteral("分享途笺"))
        rows << kStoreReview;
    rows << kWeibo << kMail;
    return rows;
}

void ShareKitViewController::showInTableView()
{
    const QStringList rows = rowTitles();
    auto *table = new QListWidget;
    table->setObjectName(QStringLiteral("shareTable"));
    table->setGeometry(0, 0, kWidth, kRowHeight * int(rows.size()));
    for (const QString &title : rows) {
        auto *item = new QListWidgetItem(title, table);
        item->setSizeHint(QSize(kWidth, kRowHeight));
    }
    connect(table, &QListWidget::itemClicked, this,
            [this, table](QListWidgetItem *item) { didSelectRow(table->row(item)); });
    setView(table);
}

void ShareKitViewController::didSelectRow(int row)
{
    if (popVC_)
        popVC_->hide();
    if (rowTitles().value(row) == kStoreReview)
        commentApp();
}

void ShareKitViewController::commentApp()
{
    auto &defaults = platform::foundation::UserDefaults::standard();
    defaults.setObject(RatingKeys::commentKey(), QStringLiteral("1"));
    platform::services::StorePages::openReviewPage();
}
