/*
 * Lays out the toolbar title: a fixed logo on the left and a one-line label as wide as the title
 * measures. The view then resizes itself to fit them.
 */
#include "reader/PdfTitleView.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/View.h"

#include <QFontMetrics>
#include <QLabel>

using platform::ui::View;

namespace {
constexpr int kHeight = 44;
constexpr int kLogoWidth = 28;
constexpr int kLabelX = 32;
// The widest a title is measured, on one line.
constexpr int kMeasureLimit = 1024;
} // namespace

PdfTitleView::PdfTitleView(const QRect &frame, const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    auto *logo = new platform::ui::ImageView(platform::ui::Images::named(QStringLiteral("vesklogo")), this);
    // A 28-point square, 8 points down, so it sits centred in the 44-point height.
    logo->setGeometry(0, 8, kLogoWidth, kLogoWidth);

    const QFont font = platform::ui::Fonts::boldSystemFont(26);
    // A title measuring 300 gets a 300-wide label and a view of 328 by 44; the frame's own size is
    // replaced, only its position stays.
    const int width = std::min(QFontMetrics(font).horizontalAdvance(title), kMeasureLimit);
    auto *label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    label->setText(title);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setGeometry(kLabelX, 0, width, kHeight);
    View::setTag(label, kLabelTag);
    resize(width + kLogoWidth, kHeight);
}
