#pragma once

#include <QWidget>

class QLabel;

// The toolbar's title: the maker's logo and the guide's name in bold white,
// as wide as the name needs.
class PdfTitleView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLabelTag = 1024;

    PdfTitleView(const QRect &frame, const QString &title, QWidget *parent = nullptr);
};
