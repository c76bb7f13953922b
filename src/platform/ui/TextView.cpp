#include "platform/ui/TextView.h"

namespace platform::ui {

TextView::TextView(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setBackgroundVisible(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("background: transparent;"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Left alone, the placeholder is the text colour at half strength, which
    // takes on the colour of whatever lies behind the clear background.
    QPalette colors = palette();
    colors.setColor(QPalette::PlaceholderText, kPlaceholderGrey);
    setPalette(colors);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (TextViewDelegate *delegate = delegate_.get(); delegate && !settingText_)
            delegate->textViewDidChange(this);
    });
}

void TextView::setText(const QString &text)
{
    settingText_ = true;
    setPlainText(text);
    // As the platform's text view does: what is typed next follows the text.
    moveCursor(QTextCursor::End);
    settingText_ = false;
}

void TextView::setTextColor(const QColor &color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Text, color);
    setPalette(colors);
}

} // namespace platform::ui
