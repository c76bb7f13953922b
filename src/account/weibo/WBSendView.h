#pragma once

#include "account/weibo/WBEngineDelegate.h"
#include "account/weibo/WBSendViewDelegate.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/TextView.h"

#include <QImage>
#include <QWidget>

class QLabel;
class WBEngine;

namespace platform::ui {
class Button;
}

// The Weibo compose panel over the whole window (portrait): the status text
// with the room left, the picture, Send, Close and, with a picture, a switch
// of account. It posts through an engine of its own, which finds the stored
// login, and leaves the hiding after a send to its delegate; when the delegate
// is gone by then it hides itself. After Send it stays invisible, letting
// clicks through, until it is hidden.
class WBSendView : public QWidget, public WBEngineDelegate, public platform::ui::TextViewDelegate {
    Q_OBJECT
public:
    static constexpr int kMaxWeight = 140;
    static constexpr QRect kPanelFrame{160, 288, 448, 448};

    WBSendView(const QString &appKey, const QString &appSecret, const QString &text, const QImage &image);
    ~WBSendView() override;

    void setDelegate(WBSendViewDelegate *delegate) { delegate_ = delegate; }
    void show(bool animated);
    // Fades out (0.3 s), leaves the window and is deleted; a second call does nothing.
    void hide(bool animated);

    // The room left for text: 140 less the text's weight (a character of
    // U+0800 to U+FFFF weighs 1, any other UTF-16 unit 0.5), rounded up.
    static int roomLeft(const QString &text);
    // The picture's size in the panel: 120 wide when wider than high, else 80 high.
    static QSize pictureSize(const QSize &imageSize);

    WBEngine *engine() const { return engine_; }

    void requestDidSucceedWithResult(WBEngine *engine, const QVariant &result) override;
    void requestDidFailWithError(WBEngine *engine, const WBError &error) override;
    void engineNotAuthorized(WBEngine *engine) override;
    void engineAuthorizeExpired(WBEngine *engine) override;
    void textViewDidChange(platform::ui::TextView *textView) override;

private:
    void build(const QString &text);
    platform::ui::Button *addBarButton(const char *name, const QString &title, int x);
    void addPicture();
    void calculateTextLength();
    void onSendButtonTouched();
    void onClearTextButtonTouched();
    void onLogOutTouched();
    // Tells the delegate of an outcome, or hides the panel when it is gone.
    void report(const std::function<void(WBSendViewDelegate *)> &tell);

    WBEngine *engine_;
    QImage contentImage_;
    QWidget *panelView_ = nullptr;
    platform::ui::TextView *contentTextView_ = nullptr;
    QLabel *wordCountLabel_ = nullptr;
    platform::ui::Button *sendButton_ = nullptr;
    platform::foundation::WeakDelegate<WBSendViewDelegate> delegate_;
    bool hiding_ = false;
};
