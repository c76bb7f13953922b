#pragma once

#include "platform/foundation/WeakDelegate.h"

#include <QPlainTextEdit>

namespace platform::ui {

class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    // The user changed the text (not setText).
    virtual void textViewDidChange(TextView *textView) { Q_UNUSED(textView); }
};

// An editable plain text of several lines, wrapped at its width, on a clear
// background without a frame. Its placeholder (setPlaceholderText) shows in
// the placeholder grey while the text is empty.
class TextView : public QPlainTextEdit {
    Q_OBJECT
public:
    static inline const QColor kPlaceholderGrey{179, 179, 179};

    explicit TextView(QWidget *parent = nullptr);

    void setDelegate(TextViewDelegate *delegate) { delegate_ = delegate; }
    QString text() const { return toPlainText(); }
    // The caret goes to the end of the text.
    void setText(const QString &text);
    void setTextColor(const QColor &color);
    // Gives up the keyboard.
    void resignFirstResponder() { clearFocus(); }

private:
    foundation::WeakDelegate<TextViewDelegate> delegate_;
    bool settingText_ = false;
};

} // namespace platform::ui
