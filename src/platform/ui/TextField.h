#pragma once

#include "platform/foundation/WeakDelegate.h"

#include <QLineEdit>

namespace platform::ui {

class TextField;

// What a text field asks; held weakly.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    // Return was pressed in the field; the answer is the keyboard's business
    // on the tablet and changes nothing here.
    virtual bool textFieldShouldReturn(TextField *textField);
};

// A one-line text field on a clear background, without a frame: placeholder,
// secure entry (the text is never shown or copied) and the kind of its return
// key, which Return reports to the delegate.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    enum class ReturnKeyType { Default, Next, Done };

    explicit TextField(QWidget *parent = nullptr);

    void setDelegate(TextFieldDelegate *delegate) { delegate_ = delegate; }

    QString placeholder() const { return placeholderText(); }
    void setPlaceholder(const QString &placeholder) { setPlaceholderText(placeholder); }
    bool isSecureTextEntry() const { return echoMode() == QLineEdit::Password; }
    void setSecureTextEntry(bool secure);
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }

    // Whether the field holds the keyboard.
    bool isFirstResponder() const { return hasFocus(); }
    void becomeFirstResponder();
    void resignFirstResponder();

private:
    foundation::WeakDelegate<TextFieldDelegate> delegate_;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
};

} // namespace platform::ui
