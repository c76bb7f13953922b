#pragma once

#include "platform/ui/Popover.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <memory>

class QWidget;
class ShareKitViewController;
class VKGuide;

// The reader's share menu: comment, error report, Weibo and mail for the
// guide being read, with its cover as the picture, in a 280 x 152 popover
// under the toolbar's share button. It keeps the popover, and with it the
// menu, after the popover has gone, until the next opening or the reader ends.
class ReaderShareMenu {
public:
    // What the menu tells of the guide being read.
    struct Subject {
        std::shared_ptr<VKGuide> guide;
        QString guideName;
        QString guideID;
        // "yyyy-MM-dd", for the error report.
        QString updateDate;
        QImage cover;
        int page = 0;
    };

    // reader: where the menu's rows open their screens, and the popover's owner.
    explicit ReaderShareMenu(platform::ui::ViewController *reader);

    // A fresh menu for subject, shown from button in place of any earlier one.
    void open(const Subject &subject, QWidget *button);

private:
    ShareKitViewController *makeMenu(const Subject &subject) const;

    platform::ui::ViewController *reader_;
    QPointer<platform::ui::Popover> popover_;
};
