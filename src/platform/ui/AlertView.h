#pragma once

#include "platform/foundation/WeakDelegate.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;

namespace platform::ui {

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    // A button was tapped; the alert is dismissed right after with its index.
    virtual void clickedButtonAtIndex(AlertView *alertView, int buttonIndex)
    {
        Q_UNUSED(alertView);
        Q_UNUSED(buttonIndex);
    }
    // The alert has left the screen.
    virtual void didDismissWithButtonIndex(AlertView *alertView, int buttonIndex)
    {
        Q_UNUSED(alertView);
        Q_UNUSED(buttonIndex);
    }
};

// A modal pop-up over the key window: title, message, buttons and, in the
// secure style, one hidden text field. The cancel button, when given, has
// index 0 and the other buttons follow; Escape taps it. From show() the alert
// owns itself and is deleted after its dismissal. Its box is the widget named
// "alertView", the buttons are named "alertButton<index>".
class AlertView : public QObject {
    Q_OBJECT
public:
    enum class Style { Default, SecureTextInput };

    AlertView(const QString &title, const QString &message, AlertViewDelegate *delegate,
              const QString &cancelButtonTitle, const QStringList &otherButtonTitles = {});
    ~AlertView() override;

    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setAlertViewStyle(Style style) { style_ = style; }
    int numberOfButtons() const { return int(buttonTitles_.size()); }
    // The secure style's field at index 0, once shown; nullptr otherwise.
    QLineEdit *textFieldAtIndex(int index) const;

    void show();
    // Takes the alert away and tells the delegate; does nothing the second time.
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

private:
    QWidget *makeBox(QWidget *overlay);
    void buttonTapped(int index);

    QString title_;
    QString message_;
    foundation::WeakDelegate<AlertViewDelegate> delegate_;
    bool hasCancelButton_;
    QStringList buttonTitles_;
    int tag_ = 0;
    Style style_ = Style::Default;
    QPointer<QWidget> overlay_;
    QPointer<QLineEdit> textField_;
    bool dismissed_ = false;
};

} // namespace platform::ui
