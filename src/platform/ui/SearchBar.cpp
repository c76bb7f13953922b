/*
 * Puts a line-edit field on a painted bar and relays what the user does to a weakly held delegate.
 * The field never takes focus by itself: the event filter catches the first click on an unfocused
 * field, asks the delegate, and only then gives it focus. User edits and the clear button report
 * textDidChange, Return in a field with text reports the search button, and text set through
 * setText reports nothing. The bar paints its colour and then its image, and keeps the field inset
 * by fixed margins on each resize.
 */
#include "platform/ui/SearchBar.h"

#include "platform/ui/Images.h"

#include <QAction>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace platform::ui {

namespace {

// The bar's fill until setBackgroundColor replaces it.
const QColor kDefaultBackground(201, 201, 206);
// The field's inset from the bar's edges.
constexpr int kFieldMarginX = 8;
constexpr int kFieldMarginY = 8;

} // namespace

bool SearchBarDelegate::searchBarShouldBeginEditing(SearchBar *searchBar)
{
    Q_UNUSED(searchBar);
    return true;
}

void SearchBarDelegate::textDidChange(SearchBar *searchBar, const QString &searchText)
{
    Q_UNUSED(searchBar);
    Q_UNUSED(searchText);
}

void SearchBarDelegate::searchBarSearchButtonClicked(SearchBar *searchBar)
{
    Q_UNUSED(searchBar);
}

SearchBar::SearchBar(QWidget *parent)
    : QWidget(parent)
    , field_(new QLineEdit(this))
    , backgroundColor_(kDefaultBackground)
{
    // The object name lets the style sheet's #searchField selector match the field alone.
    field_->setObjectName("searchField");
    field_->setStyleSheet(QStringLiteral("#searchField { background: white; border: 1px solid rgb(180, 180, 180); "
                                         "border-radius: 6px; padding: 0 6px; }"));
    addClearButton();
    // Clicks are the one way in, through the delegate (see eventFilter).
    field_->setFocusPolicy(Qt::NoFocus);
    // The filter lets eventFilter see the field's presses before the field handles them.
    field_->installEventFilter(this);
    // textEdited fires only on the user's edits, not on setText, so text set by the program stays
    // unreported.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (auto *d = delegate_.get())
            d->textDidChange(this, text);
    });
    connect(field_, &QLineEdit::returnPressed, this, &SearchBar::returnPressed);
}

// Our own button rather than the field's: the field's asks the desktop's icon
// theme for its image, a file search that held up the first window.
void SearchBar::addClearButton()
{
    auto *clear = field_->addAction(QIcon(Images::named(QStringLiteral("searchClear"))), QLineEdit::TrailingPosition);
    clear->setObjectName(QStringLiteral("searchClear"));
    // Hidden until there is text; textChanged also covers setText, so the button follows text set
    // by the program.
    clear->setVisible(false);
    connect(field_, &QLineEdit::textChanged, clear,
            [clear](const QString &text) { clear->setVisible(!text.isEmpty()); });
    connect(clear, &QAction::triggered, this, [this] {
        // clear() emits textChanged but not textEdited, so the delegate is told here.
        field_->clear();
        if (auto *d = delegate_.get())
            d->textDidChange(this, QString());
    });
}

QString SearchBar::text() const
{
    return field_->text();
}

void SearchBar::setText(const QString &text)
{
    field_->setText(text);
}

QString SearchBar::placeholder() const
{
    return field_->placeholderText();
}

void SearchBar::setPlaceholder(const QString &placeholder)
{
    field_->setPlaceholderText(placeholder);
}

void SearchBar::setBackgroundColor(const QColor &color)
{
    backgroundColor_ = color;
    update();
}

void SearchBar::setBackgroundImage(const StretchableImage &image)
{
    backgroundImage_ = image;
    update();
}

bool SearchBar::isFirstResponder() const
{
    // The window's focus child, whether or not the window is active now.
    return window()->focusWidget() == field_;
}

void SearchBar::resignFirstResponder()
{
    field_->clearFocus();
}

bool SearchBar::eventFilter(QObject *watched, QEvent *event)
{
    // Only a press on the field while it lacks focus is intercepted; once it has focus, presses
    // pass through untouched.
    if (watched != field_ || event->type() != QEvent::MouseButtonPress || isFirstResponder())
        return QWidget::eventFilter(watched, event);
    auto *d = delegate_.get();
    // Returning true swallows the press, so the field neither gains focus nor moves its cursor.
    if (d && !d->searchBarShouldBeginEditing(this))
        return true;
    // The NoFocus policy stops clicks from focusing the field, so focus is set here; returning
    // false then lets the field place its cursor.
    field_->setFocus(Qt::MouseFocusReason);
    return false;
}

void SearchBar::returnPressed()
{
    // Return in an empty field does not reach the delegate.
    if (field_->text().isEmpty())
        return;
    if (auto *d = delegate_.get())
        d->searchBarSearchButtonClicked(this);
}

void SearchBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // The colour goes down first, so any transparent parts of the image show it.
    painter.fillRect(rect(), backgroundColor_);
    if (!backgroundImage_.isNull())
        backgroundImage_.draw(painter, rect());
}

void SearchBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // With margins of 8, a 320×44 bar gives a 304×28 field at (8, 8).
    field_->setGeometry(rect().adjusted(kFieldMarginX, kFieldMarginY, -kFieldMarginX, -kFieldMarginY));
}

} // namespace platform::ui
