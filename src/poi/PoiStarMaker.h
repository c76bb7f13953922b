#pragma once

#include <QStringList>
#include <QWidget>

// A grade of 0 to 10 half stars drawn as five stars: full, half or grey
// (images by name, in that order). It grows to show the stars that reach
// past its frame.
class PoiStarMaker : public QWidget {
    Q_OBJECT
public:
    enum class Star { Full, Half, Grey };

    PoiStarMaker(const QStringList &imageArray, const QRect &frame, int grade, QWidget *parent = nullptr);

    // Adds the five star images; once.
    void makePoiStar();

    // Star i (0 to 4) of a grade: with an odd grade the star at half the
    // grade is a half star; past the grade they are grey.
    static Star starAt(int grade, int i);
    // Where star i lies: small stars in the comment rows' 91 x 15 frame,
    // the header's large ones otherwise.
    static QRect starFrame(const QRect &frame, int i);

    int starGrade() const { return starGrade_; }

private:
    QStringList imgArray_;
    int starGrade_;
    bool made_ = false;
};
