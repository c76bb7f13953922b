/*
 * Builds the page badge from a background image with a centred white label over it, fills the
 * label from the document's current page and the fixed count, and fades the badge in and out.
 */
#include "reader/PageLabel.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "reader/BarFade.h"
#include "reader/ReaderDocument.h"

#include <QLabel>

PageLabel::PageLabel(const QRect &frame, std::shared_ptr<ReaderDocument> document, int pageCount, QWidget *parent)
    : QWidget(parent)
    , document_(std::move(document))
    , pageCount_(pageCount)
    , pageLabel_(new QLabel(this))
{
    setGeometry(frame);
    auto *background = new platform::ui::ImageView(platform::ui::Images::named(QStringLiteral("bg_pageNumber")), this);
    background->setGeometry(rect());
    // Kept above the background; it ignores presses so they reach the badge itself.
    pageLabel_->raise();
    pageLabel_->setGeometry(rect());
    pageLabel_->setTextFormat(Qt::PlainText);
    pageLabel_->setFont(platform::ui::Fonts::systemFont(20));
    pageLabel_->setAlignment(Qt::AlignCenter);
    pageLabel_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    pageLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString PageLabel::text() const
{
    return pageLabel_->text();
}

void PageLabel::updateLabel()
{
    // Page 3 of 12 reads "3/12"; the count is the one given at construction, while the page is
    // read anew on each call.
    pageLabel_->setText(QStringLiteral("%1/%2").arg(document_->pageNumber()).arg(pageCount_));
}

void PageLabel::showPageLabel()
{
    updateLabel();
    BarFade::fadeIn(this);
}

void PageLabel::hidePageLabel()
{
    BarFade::fadeOut(this);
}
