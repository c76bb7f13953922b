#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/StretchableImage.h"

#include <QColor>
#include <QWidget>

class QLineEdit;

namespace platform::ui {

class SearchBar;

// What a search bar asks and tells; held weakly, each operation defaults to
// the plain behaviour.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    // Asked when a click is about to give the field the keyboard; false keeps
    // it away.
    virtual bool searchBarShouldBeginEditing(SearchBar *searchBar);
    // The user changed the text (typing, deleting, the clear button).
    virtual void textDidChange(SearchBar *searchBar, const QString &searchText);
    // Return in a field that holds text.
    virtual void searchBarSearchButtonClicked(SearchBar *searchBar);
};

// A search field on a bar. Only a click gives the field the keyboard, and
// only when the delegate agrees; text set by the program tells the delegate
// nothing. The bar fills its background colour, then its background image if
// it has one, stretched over it.
class SearchBar : public QWidget {
    Q_OBJECT
public:
    explicit SearchBar(QWidget *parent = nullptr);

    void setDelegate(SearchBarDelegate *delegate) { delegate_ = delegate; }

    QString text() const;
    void setText(const QString &text);
    QString placeholder() const;
    void setPlaceholder(const QString &placeholder);

    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor &color);
    void setBackgroundImage(const StretchableImage &image);

    // Whether the field holds the keyboard of its window.
    bool isFirstResponder() const;
    void resignFirstResponder();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void addClearButton();
    void returnPressed();

    QLineEdit *field_;
    foundation::WeakDelegate<SearchBarDelegate> delegate_;
    QColor backgroundColor_;
    StretchableImage backgroundImage_;
};

} // namespace platform::ui
