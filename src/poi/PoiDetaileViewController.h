#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "poi/PoiDetailBaseInfoCellDelegate.h"
#include "poi/PoiDetailSections.h"
#include "poi/PoiHeaderViewDelegate.h"
#include "poi/PoiListEntry.h"
#include "poi/PoiTapLock.h"
#include "poi/VKPoiDataDelegate.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class PoiHeaderView;
class QLabel;
class VKPoiDetail;

// The POI panel, laid over the window on a backdrop and kept on the panel
// stack: a card with the POI's names, its header (cover, mini map, stars,
// comment count) and the sections of its details and first comments, from
// the record of this POI that the loader handed it. From it the user reaches
// the photos, the map on the POI, its web site, all comments and the composer.
class PoiDetaileViewController : public platform::ui::ViewController,
                                 public platform::ui::TableViewDataSource,
                                 public platform::ui::TableViewDelegate,
                                 public platform::ui::AlertViewDelegate,
                                 public VKPoiDataDelegate,
                                 public PoiHeaderViewDelegate,
                                 public PoiDetailBaseInfoCellDelegate {
    Q_OBJECT
public:
    // The backdrops that the openers of map, POI and all-comments panels lay
    // on the window (reader 19888, map panel 17888, all comments 1114).
    static constexpr int kReaderBackdropTag = 19888;
    static constexpr int kMapBackdropTag = 17888;
    static constexpr int kAllCommentsBackdropTag = 1114;
    static constexpr int kLoginAlertTag = 44580;

    // Keeps a copy of the POI and, when there is one, counts "poiDetail".
    explicit PoiDetaileViewController(const std::optional<PoiInfo> &poiInfo = std::nullopt, QObject *parent = nullptr);
    ~PoiDetaileViewController() override;

    // Online: the activity box, and the details are asked for; offline: a
    // toast, and the panel keeps the id but shows its header only.
    void loadPoiData(qint32 poiId);
    void setBackView(QWidget *backView) { backView_ = backView; }
    QWidget *backView() const { return backView_; }

    std::optional<PoiInfo> poiInfoDic() const { return poiInfoDic_; }
    qint32 poiId() const { return poiId_; }
    // Whether this POI's answer has come and filled the panel.
    bool isFilled() const { return poiDetail_ != nullptr; }
    // The record the panel shows and its actions read; null until it has come.
    std::shared_ptr<const VKPoiDetail> poiDetail() const { return poiDetail_; }

    // The user's own earlier stars (as text) and comment, which the composer
    // opens with.
    QString userCommentRate() const { return userCommentRate_; }
    void setUserCommentRate(const QString &rate) { userCommentRate_ = rate; }
    QString userInstruction() const { return userInstruction_; }
    void setUserInstruction(const QString &text) { userInstruction_ = text; }

    // The tap left of the card: every map, POI and all-comments panel and
    // their backdrops go at once. Guide detail panels stay, with their
    // backdrop 18888: one of them may have opened the reader beneath.
    static void closeAllPoiPanels();

    // The panel's cleaning of the server's HTML-flavoured texts.
    static QString deleteRichText(const QString &text);

    // VKPoiDataDelegate: fills the panel once, from this POI's record only.
    void loadPoiDataDidFinish(qint32 poiId, const std::shared_ptr<const VKPoiDetail> &detail) override;
    void loadPoiDataDidFail(qint32 poiId) override;

    // PoiHeaderViewDelegate.
    void poiCoverTap() override;
    void poiMapTap() override;
    // Also run by the "showCommentView" notification after a login.
    void clickAddCommentButton() override;
    void addAllCommentListView() override;

    // PoiDetailBaseInfoCellDelegate.
    void getPoilistInfoAndTurnToMap() override;
    // Opens the in-app browser on an http or https site (a bare address gets
    // "http://"); any other scheme is refused and logged.
    void goWeb(const QString &site) override;

    // TableViewDataSource and TableViewDelegate.
    int numberOfSectionsInTableView(platform::ui::TableView *tableView) override;
    int numberOfRowsInSection(platform::ui::TableView *tableView, int section) override;
    platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *tableView,
                                                       const platform::ui::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView *tableView,
                                   const platform::ui::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(platform::ui::TableView *tableView, int section) override;
    std::optional<platform::ui::IndexPath> willSelectRowAtIndexPath(platform::ui::TableView *tableView,
                                                                    const platform::ui::IndexPath &indexPath) override;
    void scrollViewDidScroll(platform::ui::TableView *tableView) override;

    // AlertViewDelegate: the login alert's "登录".
    void didDismissWithButtonIndex(platform::ui::AlertView *alertView, int buttonIndex) override;

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;

private:
    QWidget *addCard(QWidget *root);
    void addTopBar(QWidget *card);
    void addTable(QWidget *card);
    void showTitles(const QString &name, const QString &englishName);
    QWidget *makeFooter(int commentCount);
    void clickCloseButton();
    // The map panel on the POI, over this one.
    void doTurntoMap(const std::optional<PoiInfo> &poiInfo);
    // The user's own earlier comment, then completion; failed when it cannot be had.
    void getMinePoiCommentData(std::function<void()> completion, std::function<void()> failed);
    void openComposer();
    // Labelled with the POI's category, when the panel knows it.
    void logEvent(const QString &name) const;

    std::optional<PoiInfo> poiInfoDic_;
    QPointer<QWidget> backView_;
    qint32 poiId_ = 0;
    std::shared_ptr<const VKPoiDetail> poiDetail_;
    bool observesShowCommentView_ = false;
    QString userCommentRate_;
    QString userInstruction_;
    PoiDetailSections sections_;
    // The cover, all-comments, map and add-comment actions; the map and site.
    PoiTapLock clockFlag_;
    PoiTapLock flagAlternative_;
    QPointer<PoiHeaderView> poiHeaderView_;
    QPointer<platform::ui::TableView> tableView_;
    QPointer<QLabel> titleLabel_;
    QPointer<QLabel> subtitleLabel_;
};
