#pragma once

#include "library/VKGuideViewDelegate.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QPushButton;
class VKGuide;
class VKGuideView;

// One guide on the home screen's temporary shelf: its tile, which shows and
// drives the download, with "下载" and "阅读" beneath. "下载" puts the guide on
// the download list as waiting, which the tile then queues; a downloaded
// guide is read through the shelf.
class HomeShelfItem : public QWidget, public VKGuideViewDelegate {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 250;

    HomeShelfItem(std::shared_ptr<VKGuide> guide, QWidget *parent = nullptr);

    std::shared_ptr<VKGuide> guide() const { return guide_; }
    // The download list's record once the guide is on it, else the catalogue's.
    std::shared_ptr<VKGuide> shownGuide() const;

    void guideViewDidTouched(VKGuideView *guideView) override;

signals:
    void readRequested(const std::shared_ptr<VKGuide> &guide);

private:
    void startDownload();
    void refresh();

    std::shared_ptr<VKGuide> guide_;
    QPointer<VKGuideView> tile_;
    QPointer<QPushButton> downloadButton_;
    QPointer<QPushButton> readButton_;
};
