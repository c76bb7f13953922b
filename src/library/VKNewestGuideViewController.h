#pragma once

#include "core/VKOperation.h"
#include "library/VKGuideViewController.h"
#include "library/VKOperationButton.h"

#include <QPointer>
#include <QRect>

#include <array>

// The newest guides under a header of four promoted topics. The topics come
// from the "operationInfo" archive first, then from the open API, whose
// every answer replaces them and the archive.
class VKNewestGuideViewController : public VKGuideViewController {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 420;
    static constexpr int kTopicCount = 4;
    static constexpr QSize kTopicSize{255, 170};
    static inline const QString kArchiveName = QStringLiteral("operationInfo");

    // The frame of topic button index (0 to 3) in the header.
    static QRect topicButtonFrame(int index);

    explicit VKNewestGuideViewController(QObject *parent = nullptr);

    // Header, newest list, then the topics (archive, then server).
    void reloadGuideData() override;
    // Opens the button's topic.
    void clickButton(VKOperationButton *button);

    // Null until the view is loaded.
    QWidget *tableHeaderView() const { return tableHeaderView_; }
    // The topic buttons in order; null until the view is loaded.
    VKOperationButton *topicButton(int index) const { return buttons_.at(index); }
    const VKOperationList &operations() const { return operationArray_; }

protected:
    void loadView() override;
    void rememberWhichGuide(const std::shared_ptr<VKGuide> &guide) override;

private:
    void makeHeader();
    void loadOperations();
    void fillButtons(const VKOperationList &operations);

    VKOperationList operationArray_;
    QPointer<QWidget> tableHeaderView_;
    std::array<QPointer<VKOperationButton>, kTopicCount> buttons_;
};
