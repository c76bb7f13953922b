/*
 * Gives a frameless, clear QLineEdit the platform's responder and delegate calls; Return goes to
 * the delegate, and its answer is dropped.
 */
#include "platform/ui/TextField.h"

namespace platform::ui {

bool TextFieldDelegate::textFieldShouldReturn(TextField *textField)
{
    Q_UNUSED(textField);
    return true;
}

TextField::TextField(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    // The delegate is looked up at each Return, so one set later, or one that has gone, is
    // followed.
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (auto *delegate = delegate_.get())
            delegate->textFieldShouldReturn(this);
    });
}

void TextField::setSecureTextEntry(bool secure)
{
    setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::becomeFirstResponder()
{
    setFocus(Qt::OtherFocusReason);
}

void TextField::resignFirstResponder()
{
    if (hasFocus())
        clearFocus();
}

} // namespace platform::ui
