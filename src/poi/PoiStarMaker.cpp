/*
 * Draws a half-star grade as five image views. starAt picks each star's kind from the grade, and
 * starFrame picks its place from whether the widget's frame is the small comment-row frame.
 * makePoiStar adds the views once, using the kind as an index into the image list.
 */
#include "poi/PoiStarMaker.h"

#include "platform/ui/ImageView.h"

namespace {
constexpr int kStars = 5;
constexpr QRect kSmallStarsFrame{105, 36, 91, 15};
} // namespace

PoiStarMaker::PoiStarMaker(const QStringList &imageArray, const QRect &frame, int grade, QWidget *parent)
    : QWidget(parent)
    , imgArray_(imageArray)
    , starGrade_(grade)
{
    setObjectName(QStringLiteral("poiStars"));
    setGeometry(frame);
    // Stars are pictures: presses reach what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

PoiStarMaker::Star PoiStarMaker::starAt(int grade, int i)
{
    // Grade 7 gives full = 3: stars 0 to 2 are full, star 3 is half and star 4 is grey.
    const int full = grade / 2;
    if (i < full)
        return Star::Full;
    return grade % 2 != 0 && i == full ? Star::Half : Star::Grey;
}

QRect PoiStarMaker::starFrame(const QRect &frame, int i)
{
    // The frame must match exactly; any other frame gets the large 23-point stars 31 points apart.
    if (frame == kSmallStarsFrame)
        return {23 * i, 0, 15, 15};
    return {31 * i, 0, 23, 23};
}

void PoiStarMaker::makePoiStar()
{
    // With fewer than three images nothing is added and made_ stays false, so a later call can
    // still build the stars.
    if (made_ || imgArray_.size() < 3)
        return;
    made_ = true;
    static const char *const kNames[] = {"poiStarFull", "poiStarHalf", "poiStarGrey"};
    for (int i = 0; i < kStars; ++i) {
        const int kind = int(starAt(starGrade_, i));
        platform::ui::ImageView::add(this, kNames[kind], imgArray_.at(kind), starFrame(geometry(), i));
    }
    // The last star may reach past the frame; it is shown whole.
    resize(childrenRect().united(rect()).size());
}
