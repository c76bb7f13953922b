#pragma once

#include <QWidget>

#include <array>

namespace platform::ui {
class Button;
}

// The detail panel's bar under the cover: the brief, comments and related
// tabs on the left, the share and download buttons on the right. It is the
// table's second section header, so it stays in sight while the rows scroll.
class DetailTabBar : public QWidget {
    Q_OBJECT
public:
    enum Tab { AboutTab = 0, CommentTab = 1, RelationTab = 2 };
    static constexpr int kWidth = 668;
    static constexpr int kHeight = 52;

    explicit DetailTabBar(QWidget *parent = nullptr);

    // The chosen tab has the raised background and a black title, in front
    // of the other two.
    void selectTab(int tab);
    platform::ui::Button *tabButton(int tab) const { return tabs_.at(tab); }
    platform::ui::Button *shareButton() const { return share_; }
    platform::ui::Button *downloadButton() const { return download_; }
    void setDownloadImage(const QString &imageName);

signals:
    void tabClicked(int tab);

private:
    platform::ui::Button *addTab(QWidget *bar, int tab, const QString &title);

    std::array<platform::ui::Button *, 3> tabs_{};
    platform::ui::Button *share_ = nullptr;
    platform::ui::Button *download_ = nullptr;
};
