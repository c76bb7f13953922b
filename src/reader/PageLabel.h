#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class ReaderDocument;

// The badge near the bottom of the page: "page/count", fading in and out with
// the toolbar.
class PageLabel : public QWidget {
    Q_OBJECT
public:
    // pageCount: the count the reader pages through.
    PageLabel(const QRect &frame, std::shared_ptr<ReaderDocument> document, int pageCount, QWidget *parent = nullptr);

    QString text() const;
    // Also while hidden, so that the badge is right when it shows again.
    void updateLabel();
    void showPageLabel();
    void hidePageLabel();

private:
    std::shared_ptr<ReaderDocument> document_;
    int pageCount_;
    QLabel *pageLabel_;
};
