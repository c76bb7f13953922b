#pragma once

#include "core/DownloadManageQueue.h"
#include "library/VKGuideViewDelegate.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QPushButton;
class VKGuide;
class VKGuideView;

// One guide on the home screen's temporary shelf: its tile with "下载" and
// "阅读" beneath. It drives the guide's download while it shows the guide and
// asks the shelf to read a downloaded guide.
class HomeShelfItem : public QWidget, public DownloadManageQueueDelegate, public VKGuideViewDelegate {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 250;

    HomeShelfItem(std::shared_ptr<VKGuide> guide, QWidget *parent = nullptr);

    std::shared_ptr<VKGuide> guide() const { return guide_; }
    // The download list's record once the guide is on it, else the catalogue's.
    std::shared_ptr<VKGuide> shownGuide() const;

    void requestDidStart(const platform::net::DownloadRequestPtr &request) override;
    void requestDidFinished(const platform::net::DownloadRequestPtr &request) override;
    void requestDidFail(const platform::net::DownloadRequestPtr &request) override;
    void guideViewDidTouched(VKGuideView *guideView) override;

signals:
    void readRequested(const std::shared_ptr<VKGuide> &guide);

private:
    void startDownload();
    void refresh();

    std::shared_ptr<VKGuide> guide_;
    QPointer<QPushButton> downloadButton_;
    QPointer<QPushButton> readButton_;
    platform::net::DownloadRequestPtr request_;
};
