#pragma once

#include "platform/net/HttpClient.h"
#include "platform/ui/TextView.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

namespace platform::ui {
class Button;
class Control;
class ImageView;
} // namespace platform::ui

// The feedback form ("意见反馈") and the error report of an open guide ("纠错"):
// a white panel on a dark backdrop over the whole window in which the user
// writes a text that is posted, with device, versions and user, to the open
// API's feedback address. The backdrop owns the panel and the form; the opener
// keeps nothing. A form whose post is pending lives on, without its views once
// it has been closed, until the answer has come and been tracked.
class BaseModalView : public QObject, public platform::ui::TextViewDelegate {
    Q_OBJECT
public:
    static constexpr int kSendButtonTag = 900;
    static const QString kFeedbackTitle;
    static const QString kErrorReportTitle;

    // frame gives the panel's size; the panel is centred over the window.
    explicit BaseModalView(const QRect &frame);
    ~BaseModalView() override;

    // Chooses the mode: kErrorReportTitle makes an error report, any other a feedback.
    void setTitleText(const QString &titleText) { titleText_ = titleText; }
    const QString &titleText() const { return titleText_; }
    // What an error report tells of the guide; an unset one goes out as "(null)".
    void setGuideName(const QString &guideName) { guideName_ = guideName; }
    void setUpdateTime(const QString &updateTime) { updateTime_ = updateTime; }
    void setPageNum(const QString &pageNum) { pageNum_ = pageNum; }

    // Builds the panel's content and pops it in on the key window, the
    // keyboard in the text view and sending disabled until there is text.
    void show();
    // Fades the backdrop out and takes it, with the panel, off the window.
    void hide();
    // Posts the text; nothing happens without text or while a post is pending.
    void send();

    // Null once the form has been closed.
    platform::ui::Control *backGroundView() const { return backGroundView_; }
    QWidget *panel() const { return panel_; }
    // Null until shown.
    platform::ui::TextView *textView() const { return textView_; }

    void textViewDidChange(platform::ui::TextView *textView) override;

private:
    // The text the post carries for what the user wrote.
    QString postedText(const QString &content) const;
    void buildContent();
    void fitToPortrait();
    void popIn();
    void setContentAlpha(qreal alpha);
    void showToast(const QString &message);
    void requestFinished(const platform::net::HttpResponse &response);
    void requestFailed();
    void finishHiding();
    void endAfterClosing();

    QPointer<platform::ui::Control> backGroundView_;
    QPointer<QWidget> panel_;
    QPointer<platform::ui::ImageView> backGround_;
    QPointer<platform::ui::Button> cancelButton_;
    QPointer<platform::ui::Button> sendButton_;
    QPointer<platform::ui::TextView> textView_;
    QString titleText_;
    QString guideName_;
    QString updateTime_;
    QString pageNum_;
    bool sending_ = false;
    bool closing_ = false;
};
