/*
 * Builds and drives the in-app browser. loadView lays out a header image with five buttons and a
 * web view beneath it, and viewDidLoad makes the controller the web view's delegate and loads the
 * address kept by setURL. Every address handed in passes webAddress, and every main-frame
 * navigation passes shouldStartLoadWithRequest. A long press runs two scripts in the isolated
 * world: one measures the page and the other finds the element under the converted point. A link
 * or picture address found there gets a menu to open or copy it, and load events keep back and
 * forward enabled only as far as history allows.
 */
#include "core/TovaBrowserViewController.h"

#include "core/CoreLogging.h"
#include "core/TovaBrowserLocalizedString.h"
#include "platform/net/WebAddress.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/ExternalOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/web/WebView.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>

using platform::services::ExternalOpener;
using platform::ui::View;
using platform::web::WebView;

namespace {

// An address given without a scheme, as text. A numeric host with a port
// ("127.0.0.1:8080/a") does not read as a relative address, so its parts are
// taken as they came.
QString schemelessText(const QUrl &url)
{
    // When the parse failed, the text is rebuilt from path, query and fragment in their encoded
    // form, with '?' and '#' put back between them.
    if (url.isValid())
        return url.toString();
    QString text = url.path(QUrl::FullyEncoded);
    if (url.hasQuery())
        text += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    if (url.hasFragment())
        text += QLatin1Char('#') + url.fragment(QUrl::FullyEncoded);
    return text;
}

// Horizontal space between neighbouring header buttons.
constexpr int kButtonGap = 15;
// Room the link menu's frame and margins take beside its title.
constexpr int kMenuTitleMargin = 80;

// A header button that cannot act shows its image greyed out.
QPixmap faded(const QPixmap &image)
{
    // The copy keeps the source's size and device pixel ratio so it lines up with the normal image
    // on high-density screens, and it starts transparent so only the image's own pixels show, at
    // 35% opacity.
    QPixmap out(image.size());
    out.setDevicePixelRatio(image.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setOpacity(0.35);
    painter.drawPixmap(0, 0, image);
    return out;
}

// JSTools.js, read once; empty when it is missing.
const QString &jsTools()
{
    // The lambda runs once, on first use; a resource that cannot be opened yields an empty script,
    // so findAddressAt then sends only its trailing array expression.
    static const QString script = [] {
        QFile file(QStringLiteral(":/TovaBrowser.bundle/JSTools.js"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return script;
}

// The address as the user reads it: percent escapes decoded as UTF-8.
QString readableAddress(const QUrl &url)
{
    // toEncoded gives the percent-encoded form, which fromPercentEncoding decodes back as UTF-8,
    // e.g. "%20" shows as a space.
    return QUrl::fromPercentEncoding(url.toEncoded());
}

} // namespace

TovaBrowserViewController::TovaBrowserViewController(const QUrl &url, QObject *parent)
    : ViewController(parent)
{
    // The address passes setURL, so a refused one leaves urlToLoad_ empty and the browser opens on
    // no page.
    setURL(url);
}

TovaBrowserViewController *TovaBrowserViewController::modalBrowserViewControllerWithURL(const QUrl &url)
{
    // The new controller has no parent; the caller takes ownership of it.
    auto *browser = new TovaBrowserViewController(url);
    browser->setModal(true);
    return browser;
}

QUrl TovaBrowserViewController::webAddress(const QUrl &url)
{
    // An empty address answers empty without being logged.
    if (url.isEmpty())
        return {};
    const QUrl address = url.scheme().isEmpty() ? QUrl(QStringLiteral("http://") + schemelessText(url)) : url;
    if (!address.isValid() || !platform::net::isWebAddress(address) || address.host().isEmpty()) {
        // Named as it came: the scheme put in front is ours.
        platform::net::logRefused(lcCore(), "browser", url);
        return {};
    }
    return address;
}

void TovaBrowserViewController::setURL(const QUrl &url)
{
    // A refused address keeps the earlier urlToLoad_ instead of clearing it.
    if (const QUrl address = webAddress(url); !address.isEmpty())
        urlToLoad_ = address;
}

void TovaBrowserViewController::loadURL(const QUrl &url)
{
    // Before the view exists there is no web view, so the address waits in urlToLoad_ for
    // viewDidLoad.
    if (!isViewLoaded()) {
        setURL(url);
        return;
    }
    if (const QUrl address = webAddress(url); !address.isEmpty())
        webView_->loadRequest(address);
}

void TovaBrowserViewController::loadView()
{
    // The base class creates the view, and its size at this point sets the web view's frame below.
    ViewController::loadView();
    QWidget *view = this->view();
    view->setObjectName(QStringLiteral("browserView"));
    View::setBackgroundColor(view, Qt::white);

    headBar_ = new QLabel(view);
    headBar_->setObjectName(QStringLiteral("browserHeadBar"));
    headBar_->setPixmap(platform::ui::Images::named(QStringLiteral("headbarH")));
    // The header is exactly as large as its image; the button row and the web view's top are
    // placed from this size.
    headBar_->setGeometry(QRect(QPoint(0, 0), headBar_->pixmap().size()));

    // Buttons chain left to right from x 22, each starting kButtonGap past the previous one's last
    // pixel (right() + 1). E.g. a 30-wide back button at 22 ends at 51, so forward starts at 67.
    backButton_ = addHeaderButton("webback", 22, &TovaBrowserViewController::goBack);
    forwardButton_ = addHeaderButton("webforwad", backButton_->geometry().right() + 1 + kButtonGap,
                                     &TovaBrowserViewController::goForward);
    refreshButton_ = addHeaderButton("webrefresh", forwardButton_->geometry().right() + 1 + kButtonGap,
                                     &TovaBrowserViewController::reloadOrStop);
    safariButton_ = addHeaderButton("websafari", refreshButton_->geometry().right() + 1 + kButtonGap,
                                    &TovaBrowserViewController::openSafari);
    // The close button is placed from the header's right end, 46 points in, independent of the
    // other buttons.
    closeButton_ = addHeaderButton("webclose", headBar_->width() - 46, &TovaBrowserViewController::dismiss);
    platform::ui::EscapeKey::setCloseButton(view, closeButton_);

    webView_ = new WebView(view);
    webView_->setObjectName(QStringLiteral("browserWebView"));
    // The web view takes the rest of the view's height below the header.
    webView_->setGeometry(0, headBar_->height(), view->width(), view->height() - headBar_->height());
    // Long presses on the page start the address lookup of longPressRecognized.
    connect(webView_, &WebView::longPressed, this, &TovaBrowserViewController::longPressRecognized);
}

platform::ui::Button *TovaBrowserViewController::addHeaderButton(const char *imageName, int x,
                                                                 void (TovaBrowserViewController::*action)())
{
    auto *button = new platform::ui::Button(headBar_);
    // Object names such as "browser_webback" come from the image name.
    button->setObjectName(QStringLiteral("browser_%1").arg(QLatin1String(imageName)));
    const QPixmap pixmap = platform::ui::Images::named(QLatin1String(imageName));
    button->setImage(pixmap);
    // The disabled state gets the faded image, so disabling back or forward greys them out.
    button->setImage(faded(pixmap), platform::ui::Button::State::Disabled);
    button->setGeometry(QRect(QPoint(x, 0), pixmap.size()));
    // A tap calls the given member action, e.g. goBack for the back button.
    connect(button, &platform::ui::Control::tapped, this, action);
    return button;
}

void TovaBrowserViewController::viewDidLoad()
{
    // From here on navigation requests pass shouldStartLoadWithRequest and load events update the
    // buttons; the buttons are set before the first load so they start in the state of an empty
    // history.
    webView_->setDelegate(this);
    updateBackForward();
    if (!urlToLoad_.isEmpty())
        webView_->loadRequest(urlToLoad_);
}

// The page takes the keyboard at once: End, Page Down and the arrows scroll it
// without a click first.
void TovaBrowserViewController::viewDidAppear(bool)
{
    webView_->setFocus(Qt::OtherFocusReason);
}

void TovaBrowserViewController::viewWillDisappear(bool)
{
    // Leaving the screen stops any load still in progress.
    webView_->stopLoading();
}

void TovaBrowserViewController::goBack()
{
    webView_->goBack();
}

void TovaBrowserViewController::goForward()
{
    webView_->goForward();
}

void TovaBrowserViewController::reloadOrStop()
{
    // One button serves both: it stops while a page loads and reloads otherwise.
    if (webView_->isLoading())
        webView_->stopLoading();
    else
        webView_->reload();
}

void TovaBrowserViewController::openSafari()
{
    const QUrl current = webView_->currentURL();
    // Before any page has loaded the current URL is empty, so the address asked for is opened
    // outside instead.
    ExternalOpener::openURL(current.toString().isEmpty() ? urlToLoad_ : current);
}

void TovaBrowserViewController::dismiss()
{
    // A modal browser only dismisses itself, animated; the overlay form removes its own pieces
    // below.
    if (!pushFlag_) {
        dismissViewController(true);
        return;
    }
    // backView_ is a QPointer, so a dim view already destroyed is skipped.
    if (backView_)
        View::removeFromSuperview(backView_);
    if (auto *navigation = navigationController())
        navigation->deleteLater();
}

QPoint TovaBrowserViewController::pagePoint(QPointF point, QSizeF windowSize, qreal frameWidth, QPointF scrollOffset,
                                            double systemVersion)
{
    // scale maps web-view points to page pixels, with 1 when the width is zero or negative. E.g. a
    // 980-wide window in a 320-wide view gives 3.0625, so a press at (100, 50) becomes (306.25,
    // 153.125), cut to (306, 153) from 5.0 on.
    const qreal scale = frameWidth > 0 ? windowSize.width() / frameWidth : 1;
    // Before 5.0 the scroll offset is added as well: an offset of (0, 400) moves that press to
    // (306, 553).
    const QPointF page = systemVersion >= 5.0 ? point * scale : scrollOffset + point * scale;
    // Cut to integers, not rounded.
    return QPoint(int(page.x()), int(page.y()));
}

QString TovaBrowserViewController::chooseAddress(const QString &tags, const QString &href, const QString &src)
{
    // Commas on both sides make "A" a whole tag name, not part of "ABBR"; a link wins over a
    // picture inside it.
    if (tags.contains(QStringLiteral(",A,")))
        return href;
    if (tags.contains(QStringLiteral(",IMG,")))
        return src;
    return {};
}

// The page's own links, redirects and scripts meet the same door as openers.
bool TovaBrowserViewController::shouldStartLoadWithRequest(WebView *, const QUrl &url, bool isMainFrame)
{
    // about:blank is refused in every frame, before the scheme check.
    if (url.toString() == QStringLiteral("about:blank"))
        return false;
    // Only main-frame loads face the scheme check; subframes may load any other address.
    if (isMainFrame && !platform::net::isWebAddress(url)) {
        platform::net::logRefused(lcCore(), "browser", url);
        return false;
    }
    return true;
}

void TovaBrowserViewController::webViewDidStartLoad(WebView *)
{
    // Start, finish and failure each refresh back and forward, as each may change the history.
    updateBackForward();
}

void TovaBrowserViewController::webViewDidFinishLoad(WebView *)
{
    updateBackForward();
}

void TovaBrowserViewController::didFailLoadWithError(WebView *, const QString &)
{
    updateBackForward();
}

void TovaBrowserViewController::updateBackForward()
{
    backButton_->setEnabled(webView_->canGoBack());
    forwardButton_->setEnabled(webView_->canGoForward());
}

void TovaBrowserViewController::longPressRecognized(QPoint point)
{
    // The page's own scripts cannot see or replace what runs in the isolated world.
    const QString measure =
        QStringLiteral("[window.innerWidth, window.innerHeight, window.pageXOffset, window.pageYOffset]");
    webView_->evaluateJavaScript(
        measure,
        [this, point](const QVariant &result) {
            const QVariantList values = result.toList();
            // Anything but a four-element list, such as a failed script, ends the press without a
            // menu.
            if (values.size() != 4)
                return;
            const double systemVersion = platform::services::DeviceFacts::systemVersion().toDouble();
            findAddressAt(pagePoint(point, QSizeF(values[0].toReal(), values[1].toReal()), webView_->width(),
                                    QPointF(values[2].toReal(), values[3].toReal()), systemVersion),
                          point);
        },
        WebView::World::Isolated);
}

void TovaBrowserViewController::findAddressAt(QPoint pagePoint, QPoint pressPoint)
{
    // E.g. the page point (306, 153) gives "(306,153)", appended to each function name to make a
    // call.
    const QString at = QStringLiteral("(%1,%2)").arg(pagePoint.x()).arg(pagePoint.y());
    // The tools script is sent first on every lookup so its functions exist in the isolated world;
    // the final array is the script's value, read back as three strings.
    const QString script = jsTools()
                           + QStringLiteral("\n[MyAppGetHTMLElementsAtPoint%1, MyAppGetLinkHREFAtPoint%1, "
                                            "MyAppGetLinkSRCAtPoint%1];")
                                 .arg(at);
    webView_->evaluateJavaScript(
        script,
        [this, pressPoint](const QVariant &result) {
            const QStringList answers = result.toStringList();
            // value() gives empty strings for a short or missing answer, so chooseAddress then
            // returns nothing and no menu appears.
            const QString tags = answers.value(0), href = answers.value(1), src = answers.value(2);
            qCDebug(lcCore) << "tags :" << tags << "href :" << href << "src :" << src;
            const QString address = chooseAddress(tags, href, src);
            if (!address.isEmpty())
                showLinkMenu(address, pressPoint);
        },
        WebView::World::Isolated);
}

void TovaBrowserViewController::showLinkMenu(const QString &address, QPoint pressPoint)
{
    // Only one link menu at a time: one still open is closed first, and WA_DeleteOnClose frees it,
    // which nulls linkMenu_.
    if (linkMenu_)
        linkMenu_->close();
    // urlToHandle_ keeps the address for openLink and copyLink after the menu has closed.
    urlToHandle_ = QUrl(address);
    linkMenu_ = new QMenu(webView_);
    linkMenu_->setObjectName(QStringLiteral("browserLinkMenu"));
    linkMenu_->setAttribute(Qt::WA_DeleteOnClose);
    // The title is plain text: an ampersand is not a shortcut mark. A long
    // address keeps its start and end on one line the page's width.
    const QString title = platform::ui::Label::elided(readableAddress(urlToHandle_), linkMenu_->font(),
                                                      webView_->width() - kMenuTitleMargin, Qt::ElideMiddle);
    // The title row is disabled, so it shows the address without acting when chosen.
    linkMenu_->addAction(QString(title).replace(u'&', QStringLiteral("&&")))->setEnabled(false);
    linkMenu_->addSeparator();
    linkMenu_->addAction(TovaBrowserLocalizedString(QStringLiteral("Open")), this,
                         &TovaBrowserViewController::openLink);
    linkMenu_->addAction(TovaBrowserLocalizedString(QStringLiteral("Copy")), this,
                         &TovaBrowserViewController::copyLink);
    // popup returns at once; pressPoint is in web-view coordinates and is mapped to the screen.
    linkMenu_->popup(webView_->mapToGlobal(pressPoint));
}

void TovaBrowserViewController::openLink()
{
    // Opening goes through loadURL, so the address passes webAddress again and loads in this same
    // browser.
    loadURL(urlToHandle_);
    urlToHandle_.clear();
}

void TovaBrowserViewController::copyLink()
{
    // The clipboard gets the decoded form, the same one the menu title shows.
    QGuiApplication::clipboard()->setText(readableAddress(urlToHandle_));
}
