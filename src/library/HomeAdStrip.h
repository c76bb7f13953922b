#pragma once

#include "library/AdRecord.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class QImage;

namespace platform::ui {
class Button;
class PagingScrollView;
class ViewController;
} // namespace platform::ui

// The advertisement strip at the foot of the home screen's sidebar: one
// 165 x 165 page per advertisement of the open API's "app/get_ad" answer,
// loaded once when the strip is made (the home screen makes a new strip each
// time its sidebar asks for it). A page shows its picture and takes taps only
// while its advertisement was live when the answer came; a tap opens the link
// of the page in view, in the in-app browser over the presenter or outside
// the program. Page views exist only for the pages in view and their
// neighbours, so that a long answer costs no more than a short one.
class HomeAdStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 165;
    static constexpr qint64 kPictureLifetimeSeconds = 259200;

    enum class TapAction { Nothing, InAppBrowser, OpenOutside, Refused };

    explicit HomeAdStrip(platform::ui::ViewController *presenter, QWidget *parent = nullptr);

    platform::ui::PagingScrollView *scrollView() const { return scrollView_; }
    // One record per page; a page without advertisement has the empty one.
    const QList<AdRecord> &pages() const { return pages_; }
    // The button of a page with an advertisement while its view exists; null
    // for any other page.
    platform::ui::Button *pageButton(int page) const;
    // While the answer that came is read, off the main thread.
    bool isReadingAnswer() const { return readingAnswer_; }

    // Opens the advertisement of the page in view.
    void doWebRequest();

    // The page a horizontal content offset shows: offset / width, truncated;
    // -1 for a strip without width.
    static int pageAt(double offsetX, double width);
    // What a tap on a page with this link and open mode does. Only web
    // addresses open (the in-app browser also takes one without a scheme, as
    // it puts "http://" in front): a link comes from the server.
    static TapAction tapAction(const QString &link, qint64 openMode);

protected:
    // Follows the scroll view's content as it moves.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The pages of an answer, read on any thread.
    struct Pages {
        QList<AdRecord> records;
        QList<bool> hasAd;
    };
    static Pages readPages(const QByteArray &body);

    void load();
    // A long answer is read off the main thread, which would stall for as long.
    void readAnswer(const QByteArray &body);
    void showPages(Pages pages);
    // Makes the views of the pages in view and their neighbours, lets go of the others.
    void showPagesInView();
    void addPage(int index);
    void showPicture(platform::ui::Button *button, const QImage &image);
    void openInAppBrowser(const QUrl &url);

    QPointer<platform::ui::ViewController> presenter_;
    platform::ui::PagingScrollView *scrollView_;
    QList<AdRecord> pages_;
    // Which pages have an advertisement.
    QList<bool> hasAd_;
    // When the answer came, in seconds since 1970: a page is live by then.
    double answeredAt_ = 0;
    bool readingAnswer_ = false;
    QHash<int, QPointer<platform::ui::Button>> pageViews_;
};
