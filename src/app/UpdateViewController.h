#pragma once

#include "platform/ui/ViewController.h"

// The forced-update screen that covers the window while the server says this
// version is over: the server's notice and the button "立即更新".
class UpdateViewController : public platform::ui::ViewController {
    Q_OBJECT
public:
    explicit UpdateViewController(QObject *parent = nullptr);

    void setUpdateURL(const QString &url) { updateURL_ = url; }
    QString updateURL() const { return updateURL_; }
    void setUpdateContent(const QString &content);
    QString updateContent() const { return updateContent_; }
    // Opens the update address outside the program.
    void clickUpdateButton();

protected:
    void loadView() override;

private:
    QString updateURL_;
    QString updateContent_;
};
