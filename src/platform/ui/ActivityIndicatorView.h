#pragma once

#include <QTimer>
#include <QWidget>

namespace platform::ui {

// The spinning wheel of twelve spokes; hidden while stopped.
class ActivityIndicatorView : public QWidget {
    Q_OBJECT
public:
    enum class Style { WhiteLarge, White, Gray };

    explicit ActivityIndicatorView(Style style, QWidget *parent = nullptr);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style style_;
    QTimer timer_;
    int phase_ = 0;
};

} // namespace platform::ui
