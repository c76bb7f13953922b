#pragma once

#include "platform/net/HttpClient.h"
#include "platform/ui/TextView.h"
#include "poi/PelaRateView.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform::ui {
class Button;
class ViewController;
} // namespace platform::ui

class QLabel;

// The POI comment composer: a pop-up on a dim layer over the key window in
// which a signed-in user gives a POI one to five stars and a comment of 10 to
// 500 counted characters, and sends both. It lays itself on the window and
// slides up at once; it slides out and goes away on cancel or after a sent
// comment. One comment is on its way at a time: while it is, the send button
// is off and the sending notice up. Only an answer with status 1 is a sent
// comment; after any other end the composer stays open with its text and
// stars, ready to send again.
class PoiRateView : public QWidget, public PelaRateViewDelegate, public platform::ui::TextViewDelegate {
    Q_OBJECT
public:
    // Posted after a sent comment unless the opener set getDataFlag; the
    // all-comments screen reloads on it.
    static inline const QString kCommentSuccessNotification = QStringLiteral("comment_success");
    static constexpr int kMinimumCount = 10;
    static constexpr int kMaximumCount = 500;

    // frame: where the composer rests while shown. rate: the earlier rating
    // in half stars as text ("0" or not a number for none). The opener's view
    // shows the earlier-comment toast; it is not owned.
    PoiRateView(const QRect &frame, const QString &leftButTitle, const QString &rightButTitle, const QString &rate,
                platform::ui::ViewController *opener);

    // The earlier comment, or an empty text for none. Openers call it right
    // after creating the composer.
    void setTextViewText(const QString &text);
    void setPoiId(qint32 poiId) { poiId_ = poiId; }
    qint32 poiId() const { return poiId_; }
    void setGetDataFlag(bool flag) { getDataFlag_ = flag; }
    bool getDataFlag() const { return getDataFlag_; }
    int myRate() const { return myRate_; }
    bool hasCommented() const { return hasCommented_; }
    bool isSending() const { return sendingNotice_ != nullptr; }

    void doQuit();
    void doSend();

    // A wide character counts one, ASCII one half (rounded up); blanks alone count nothing.
    static int sinaCountWord(const QString &text);

    void textViewDidChange(platform::ui::TextView *textView) override;
    void changedToNewRate(PelaRateView *rateView, float rate) override;

private:
    void buildContents(const QString &leftButTitle, const QString &rightButTitle);
    // Whether the text allows sending; the button also waits for a post on its way.
    void setSendEnabled(bool enabled);
    void updateSendButton();
    QWidget *addToastHost(const char *name);
    void showToast(const QString &message, double seconds);
    void postMyComment();
    void endSending();
    void answered(const platform::net::HttpResponse &response);
    void close();

    QPointer<platform::ui::ViewController> opener_;
    QRect srcFrame_;
    int myRate_ = 0;
    qint32 poiId_ = 0;
    bool hasCommented_ = false;
    bool getDataFlag_ = false;
    bool closing_ = false;
    bool sendEnabled_ = false;
    QWidget *messages_ = nullptr;
    // The sending notice's own host, there while a post is on its way.
    QPointer<QWidget> sendingNotice_;
    QPointer<QWidget> bgView_;
    PelaRateView *rateView_ = nullptr;
    platform::ui::TextView *textView_ = nullptr;
    QLabel *placeHoderLabel_ = nullptr;
    platform::ui::Button *leftBut_ = nullptr;
    platform::ui::Button *rightBut_ = nullptr;
};
