/*
 * Builds the more-apps strip inside a table row: a fixed title above a scroll view. Each JSON
 * entry that is an object and not flagged external_app gets a GuideAppButton and a centred name
 * label, placed left to right in rows of kIconsPerRow. Skipped entries take no slot.
 * initMoreAppData sets the strip's visible height, while addApp grows the scroll content after
 * each button. A tap records an analytics event with the app's name, then hands the button's link
 * to the external opener.
 */
#include "library/VKMoreBottomScrollCell.h"

#include "library/GuideAppButton.h"
#include "platform/foundation/Value.h"
#include "platform/net/ImageCache.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/ExternalOpener.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <QLabel>
#include <QUrl>

using platform::foundation::JsonValue;
using platform::ui::Fonts;
using platform::ui::Label;

namespace {

constexpr int kIconSize = 72;
constexpr int kColumnStep = 87;
constexpr int kRowStep = 103;
constexpr int kNameGap = 5;
constexpr int kNameHeight = 15;
constexpr int kContentBelowIcon = 20;

QString text(const JsonValue &entry, const char *key)
{
    return entry.member(QLatin1StringView(key)).toString();
}

} // namespace

VKMoreBottomScrollCell::VKMoreBottomScrollCell(QWidget *parent)
    : TableViewCell(parent)
    , titleLabel_(Label::add(this, "moreAppTitle", QRect(46, 8, 200, 30), Fonts::boldSystemFont(17), Qt::black))
    , appView_(new platform::ui::ScrollView(Qt::Vertical, this))
{
    titleLabel_->setText(QStringLiteral("更多栾舟应用"));
    appView_->setObjectName(QStringLiteral("moreAppStrip"));
    appView_->setGeometry(48, 45, 510, 100);
    platform::ui::View::setBackgroundColor(appView_, Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
}

int VKMoreBottomScrollCell::iconRowCount(const Entries &entries)
{
    if (!entries)
        return 0;
    // (n + k − 1) / k rounds up, so a partial last row still counts: k + 1 entries give 2 rows. A
    // null list gives 0.
    return int((entries->size() + kIconsPerRow - 1) / kIconsPerRow);
}

void VKMoreBottomScrollCell::initMoreAppData(const Entries &entries)
{
    if (!entries)
        return;
    // placed counts only the buttons actually added, so skipped entries leave no gap in the grid.
    int placed = 0;
    for (const JsonValue &entry : *entries) {
        if (!entry.isObject()
            || platform::foundation::boolValue(entry.member(QLatin1StringView("external_app")).toScalar()))
            continue;
        addApp(entry, placed++);
    }
    QRect frame = appView_->geometry();
    // The visible height is the row count of the whole list, skipped entries included, times
    // kIconRowHeight.
    frame.setHeight(kIconRowHeight * iconRowCount(entries));
    appView_->setGeometry(frame);
}

void VKMoreBottomScrollCell::addApp(const JsonValue &entry, int place)
{
    QWidget *content = appView_->contentView();
    // The column is place % kIconsPerRow and the row is place / kIconsPerRow. For example, place
    // kIconsPerRow + 1 sits at x 87, y 103.
    const QRect iconFrame((place % kIconsPerRow) * kColumnStep, (place / kIconsPerRow) * kRowStep, kIconSize,
                          kIconSize);
    auto *button = new GuideAppButton(iconFrame, content);
    button->setObjectName(QStringLiteral("moreAppButton"));
    button->setLinkURL(text(entry, "appstore_url"));
    button->setTitleName(text(entry, "sub_name"));
    platform::net::ImageCache::setImage(button, text(entry, "thumb"));
    connect(button, &GuideAppButton::tapped, this, [this, button] { clickAppButton(button); });
    button->show();
    // QRect::bottom() is y + height − 1, so adding 1 gives the icon's lower edge. A second-row
    // icon at y 103 gives a content height of 103 + 72 + 20 = 195.
    appView_->setContentSize(QSizeF(appView_->width(), iconFrame.bottom() + 1 + kContentBelowIcon));

    // The name sits 5 points below the icon and is exactly as wide as it.
    QLabel *name = Label::add(content, "moreAppName",
                              QRect(iconFrame.x(), iconFrame.bottom() + 1 + kNameGap, kIconSize, kNameHeight),
                              Fonts::systemFont(14), Qt::black);
    name->setAlignment(Qt::AlignCenter);
    name->setText(button->titleName());
    name->show();
}

void VKMoreBottomScrollCell::clickAppButton(GuideAppButton *button)
{
    // The event is recorded before the link opens, even when the opener later refuses the link.
    platform::services::AnalyticsRecorder::event(QStringLiteral("moreClickDownloadMoreVeskApp"), button->titleName());
    // The opener lets web addresses alone out; any other scheme is refused and logged.
    platform::services::ExternalOpener::openURL(QUrl(button->linkURL()));
}
