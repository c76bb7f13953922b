#pragma once

#include "platform/ui/ViewController.h"

#include <QString>

#include <functional>

// Every comment of one POI, as a panel over the POI panel: the signed-in
// user's own comment under "我的点评", then the others under "全部点评", 20
// at a time and newest first, the next page loading by itself when the last
// row comes into sight. Opened with a count of 0 it shows an empty state until
// an own comment arrives. Its head bar's button opens the composer, or asks
// the user to log in.
class PoiAllCommentViewController : public platform::ui::ViewController {
    Q_OBJECT
public:
    static constexpr int kBackdropTag = 1114;
    static constexpr int kOpenX = 100;
    static constexpr qreal kBackdropAlpha = 0.3;

    explicit PoiAllCommentViewController(QObject *parent = nullptr);
    ~PoiAllCommentViewController() override;

    // Opens the screen as the POI panel does: a black backdrop tagged 1114 on
    // the key window (a tap on it runs backdropTapped), the screen slid in to
    // x 100 above it and held on the panel stack.
    static PoiAllCommentViewController *open(int poiId, const QString &allCommentNumberStr,
                                             std::function<void()> backdropTapped);

    int poiId() const { return poiId_; }
    void setPoiId(int poiId) { poiId_ = poiId; }
    // The POI's comment count as the opener knows it, in decimal.
    QString allCommentNumberStr() const { return allCommentNumberStr_; }
    void setAllCommentNumberStr(const QString &count) { allCommentNumberStr_ = count; }

    // The next page, or the newest again when fresh.
    void getPoiCommentDataIsFreshUserRate(bool fresh);
    // On comment_success: the newest page and the own comment again.
    void commentDidSuccess();
    void clickAddCommentButton();
    void clickBackButton();

private:
    int poiId_ = 0;
    QString allCommentNumberStr_;
};
