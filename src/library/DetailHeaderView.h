#pragma once

#include "platform/ui/ActivityIndicatorView.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class VKGuide;

namespace platform::ui {
class ImageView;
}

// The first row of the detail panel's table: the guide's large cover with a
// dark strip along its bottom that carries the release date and download
// count on the left and the size or download progress on the right.
class DetailHeaderView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 668;
    static constexpr int kHeight = 395;

    explicit DetailHeaderView(QWidget *parent = nullptr);

    // Fills the labels from the guide and loads its cover, spinning meanwhile.
    void showGuide(const VKGuide &guide);
    void setRightText(const QString &text);
    // A tap on the cover that has ended.
    void setCoverTapped(std::function<void()> tapped) { coverTapped_ = std::move(tapped); }

    // The picture the cover shows now: the placeholder until the cover arrives.
    QImage coverImage() const { return coverImage_; }
    QLabel *leftLabel() const { return leftLabel_; }
    QLabel *rightLabel() const { return rightLabel_; }
    platform::ui::ImageView *coverView() const { return cover_; }
    platform::ui::ActivityIndicatorView *spinner() const { return spinner_; }

    // The guide's size as the labels write it.
    static QString sizeText(const VKGuide &guide);
    static QString leftText(const VKGuide &guide);
    // The size alone for a guide in state 0 or 2, else marked waiting.
    static QString rightText(const VKGuide &guide);
    static QString waitingText(const VKGuide &guide);
    static QString progressText(double megabytesDone, const VKGuide &guide);

private:
    void loadCover(const VKGuide &guide);
    void showCover(const QImage &image);
    void addSpinner();

    platform::ui::ImageView *cover_ = nullptr;
    QLabel *leftLabel_ = nullptr;
    QLabel *rightLabel_ = nullptr;
    QPointer<platform::ui::ActivityIndicatorView> spinner_;
    QImage coverImage_;
    QString coverUrl_;
    std::function<void()> coverTapped_;
};
