#pragma once

#include "platform/ui/ViewController.h"

#include <QImage>
#include <QPointer>
#include <QStringList>

#include <memory>

class VKGuide;

// The share-and-act menu shown in a popover by the reader, the detail panel
// and the more panel. The opener sets the mode and the texts, then calls
// showInTableView. This first form lists its rows and carries out the store
// review; sharing comes with the accounts screens.
class ShareKitViewController : public platform::ui::ViewController {
    Q_OBJECT
public:
    static constexpr int kWidth = 280;
    static constexpr int kRowHeight = 38;

    explicit ShareKitViewController(QObject *parent = nullptr);

    void setRead_flag(bool flag) { readFlag_ = flag; }
    void setDetail(bool flag) { detail_ = flag; }
    void setMore_flag(bool flag) { moreFlag_ = flag; }
    void setBarTitle(const QString &title) { barTitle_ = title; }
    void setGuide(std::shared_ptr<VKGuide> guide) { guide_ = std::move(guide); }
    void setMailSubject(const QString &text) { mailSubject_ = text; }
    void setShareText(const QString &text) { shareText_ = text; }
    void setSinaText(const QString &text) { sinaText_ = text; }
    void setShareImage(const QImage &image) { shareImage_ = image; }
    void setGuideName(const QString &text) { guideName_ = text; }
    void setPageNum(const QString &text) { pageNum_ = text; }
    void setUpdateTime(const QString &text) { updateTime_ = text; }
    void setGuideID(const QString &text) { guideID_ = text; }
    void setCurrentVC(platform::ui::ViewController *controller) { currentVC_ = controller; }
    // The view that holds the menu; a row choice hides it before acting.
    void setPopVC(QWidget *popover) { popVC_ = popover; }

    // The rows of the chosen mode, top to bottom.
    QStringList rowTitles() const;
    // Builds the menu's table: 280 points wide, as tall as its rows.
    void showInTableView();
    void didSelectRow(int row);
    // Opens the store's review page and ends the rating prompt for this version.
    static void commentApp();

private:
    bool readFlag_ = false;
    bool detail_ = false;
    bool moreFlag_ = false;
    QString barTitle_;
    std::shared_ptr<VKGuide> guide_;
    QString mailSubject_;
    QString shareText_;
    QString sinaText_;
    QImage shareImage_;
    QString guideName_;
    QString pageNum_;
    QString updateTime_;
    QString guideID_;
    QPointer<platform::ui::ViewController> currentVC_;
    QPointer<QWidget> popVC_;
};
