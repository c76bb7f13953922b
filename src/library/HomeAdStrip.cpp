/*
 * Fetches the advertisement answer once and reads it into pages on a background queue. It shows
 * them in a paging scroll view whose content is one 165-point page per record. Every move of the
 * content view runs showPagesInView, which keeps buttons only for the pages near the offset. Each
 * button stays inert until the cache delivers the picture of an advertisement that was live when
 * the answer came; after that, a tap runs doWebRequest. doWebRequest reads the page in view from
 * the offset, chooses an action with tapAction, and opens the link.
 */
#include "library/HomeAdStrip.h"

#include "core/TovaBrowserViewController.h"
#include "library/LibraryLogging.h"
#include "library/LibraryRequest.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Queues.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ImageCache.h"
#include "platform/net/WebAddress.h"
#include "platform/services/ExternalOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/PagingScrollView.h"
#include "platform/ui/ViewController.h"

#include <QEvent>
#include <QUrl>

#include <algorithm>
#include <cmath>

using platform::ui::Button;

namespace {

QString pageButtonName(int page)
{
    return QStringLiteral("adPage%1").arg(page);
}

} // namespace

HomeAdStrip::HomeAdStrip(platform::ui::ViewController *presenter, QWidget *parent)
    : QWidget(parent)
    , presenter_(presenter)
    , scrollView_(new platform::ui::PagingScrollView(this))
{
    resize(kSide, kSide);
    scrollView_->setGeometry(0, 0, kSide, kSide);
    // The content view moves whenever the offset changes, however it was changed.
    scrollView_->contentView()->installEventFilter(this);
    // The request starts as soon as the strip is made. Until the answer is shown, the strip has no
    // pages and no content size.
    load();
}

Button *HomeAdStrip::pageButton(int page) const
{
    return pageViews_.value(page);
}

bool HomeAdStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == scrollView_->contentView() && event->type() == QEvent::Move)
        showPagesInView();
    // The event is passed on, never consumed, so the content view still moves as usual.
    return QWidget::eventFilter(watched, event);
}

int HomeAdStrip::pageAt(double offsetX, double width)
{
    // An offset of 330 on a 165-wide strip gives page 2; an offset of 200 gives page 1.
    return width > 0 ? int(std::trunc(offsetX / width)) : -1;
}

HomeAdStrip::TapAction HomeAdStrip::tapAction(const QString &link, qint64 openMode)
{
    // Only open modes 1 and 2 can act; an empty link or any other mode does nothing.
    if (link.isEmpty() || (openMode != 1 && openMode != 2))
        return TapAction::Nothing;
    const QUrl address(link);
    if (openMode == 1)
        return address.scheme().isEmpty() || platform::net::isWebAddress(address) ? TapAction::InAppBrowser
                                                                                  : TapAction::Refused;
    return platform::net::isWebAddress(address) ? TapAction::OpenOutside : TapAction::Refused;
}

void HomeAdStrip::doWebRequest()
{
    const int page = pageAt(scrollView_->contentOffset().x(), scrollView_->width());
    // This also covers a call before any answer is shown, when pages_ is empty.
    if (page < 0 || page >= pages_.size())
        return;
    // The action follows the page in view, not the button that was tapped.
    const QUrl url(pages_[page].link);
    switch (tapAction(pages_[page].link, pages_[page].openMode)) {
    case TapAction::InAppBrowser:
        openInAppBrowser(url);
        break;
    case TapAction::OpenOutside:
        platform::services::ExternalOpener::openURL(url);
        break;
    case TapAction::Refused:
        platform::net::logRefused(lcLibrary(), "advertisement", url);
        break;
    case TapAction::Nothing:
        break;
    }
}

void HomeAdStrip::load()
{
    platform::net::HttpClient::send(
        LibraryRequest::advertisements(), this,
        {[this](const platform::net::HttpResponse &response) { readAnswer(response.body); },
         [](const platform::net::TransportError &) { qCDebug(lcLibrary) << "advertisements: the request failed"; }});
}

HomeAdStrip::Pages HomeAdStrip::readPages(const QByteArray &body)
{
    Pages pages;
    const QList<std::optional<AdRecord>> answer = AdRecord::pagesFromAnswer(LibraryRequest::answer(body));
    pages.records.reserve(answer.size());
    pages.hasAd.reserve(answer.size());
    for (const std::optional<AdRecord> &ad : answer) {
        pages.records.append(ad.value_or(AdRecord{}));
        pages.hasAd.append(ad.has_value());
    }
    return pages;
}

void HomeAdStrip::readAnswer(const QByteArray &body)
{
    // Live by the moment the answer came, not by the moment it was read.
    answeredAt_ = platform::foundation::Clock::nowMs() / 1000.0;
    // Set here and cleared in showPages, which runs on the main thread even for an empty answer.
    readingAnswer_ = true;
    // readPages is static and touches no member. The QPointer drops the result if the strip is
    // gone before reading ends.
    platform::foundation::onGlobal([body, strip = QPointer(this)] {
        Pages pages = readPages(body);
        platform::foundation::onMain([strip, pages = std::move(pages)]() mutable {
            if (strip)
                strip->showPages(std::move(pages));
        });
    });
}

void HomeAdStrip::showPages(Pages pages)
{
    readingAnswer_ = false;
    // An answer with no pages keeps whatever the strip already showed.
    if (pages.records.isEmpty())
        return;
    pages_ = std::move(pages.records);
    hasAd_ = std::move(pages.hasAd);
    scrollView_->setContentSize(QSizeF(pages_.size() * kSide, kSide));
    showPagesInView();
}

void HomeAdStrip::showPagesInView()
{
    const double offset = scrollView_->contentOffset().x();
    // At offset 330, first is 2 − 1 = 1 and last is ceil(495 / 165) = 3, so pages 1 to 3 keep
    // views; at offset 0 they are pages 0 and 1. With no pages, last is −1 and every view goes.
    const int first = std::max(0, int(std::floor(offset / kSide)) - 1);
    const int last = std::min(int(pages_.size()) - 1, int(std::ceil((offset + kSide) / kSide)));
    for (auto it = pageViews_.begin(); it != pageViews_.end();) {
        if (it.key() >= first && it.key() <= last) {
            ++it;
            continue;
        }
        // Later: the view may be in the middle of handling a press.
        if (it.value())
            it.value()->deleteLater();
        it = pageViews_.erase(it);
    }
    for (int page = first; page <= last; ++page) {
        // Pages without an advertisement get no view, which is why pageButton is null for them.
        if (hasAd_[page] && !pageViews_.contains(page))
            addPage(page);
    }
}

void HomeAdStrip::addPage(int index)
{
    const AdRecord &ad = pages_[index];
    auto *button = new Button(scrollView_->contentView());
    button->setObjectName(pageButtonName(index));
    button->setGeometry(index * kSide, 0, kSide, kSide);
    // Inert until a live advertisement's picture is on it.
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->show();
    pageViews_.insert(index, button);
    platform::net::ImageCache::shared().fetch(
        ad.image, button,
        [this, button, live = ad.isLiveAt(answeredAt_)](const QImage &image) {
            if (live)
                showPicture(button, image);
        },
        {}, kPictureLifetimeSeconds);
}

void HomeAdStrip::showPicture(Button *button, const QImage &image)
{
    // Scaled to fit within the 165 square, keeping the picture's aspect ratio.
    button->setImage(QPixmap::fromImage(image.scaled(button->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    button->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Only from here on does the button take taps.
    connect(button, &Button::tapped, this, &HomeAdStrip::doWebRequest);
}

void HomeAdStrip::openInAppBrowser(const QUrl &url)
{
    // Without a presenter, or once it is gone, a tap opens nothing.
    if (!presenter_)
        return;
    TovaBrowserViewController *browser = TovaBrowserViewController::modalBrowserViewControllerWithURL(url);
    browser->setEnabledSafari(true);
    presenter_->presentViewController(browser, true);
}
