#pragma once

#include "platform/ui/Button.h"

#include <QRect>
#include <QString>

// The button of one of the maker's other applications: besides its picture
// it carries the address to open and the name to report. Both are null until
// set.
class GuideAppButton : public platform::ui::Button {
    Q_OBJECT
public:
    explicit GuideAppButton(const QRect &frame, QWidget *parent = nullptr);

    const QString &linkURL() const { return linkURL_; }
    void setLinkURL(const QString &linkURL) { linkURL_ = linkURL; }
    const QString &titleName() const { return titleName_; }
    void setTitleName(const QString &titleName) { titleName_ = titleName; }

private:
    QString linkURL_;
    QString titleName_;
};
