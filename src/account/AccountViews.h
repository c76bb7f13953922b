#pragma once

#include <QFont>
#include <QRect>
#include <QString>

namespace platform::ui {
class Button;
class ImageView;
} // namespace platform::ui

class QWidget;

// The pieces the login screen, the registration form and the web log-ins
// share: the blue header with its title, its small image buttons with a
// label inside, and the big green action button.
class AccountViews {
public:
    // "登录背景框1@2x" over frame, taking presses, with a white centred title
    // ("HiraKakuProN-W6" 20, unless a font is given).
    static platform::ui::ImageView *header(QWidget *parent, const QRect &frame, const QRect &titleFrame,
                                           const QString &title, const QFont &font = {});
    // "登录页返回按钮背景@2x" (53 x 31) with a white centred label at (0, 5, 53, 20).
    static platform::ui::Button *headerButton(QWidget *parent, const char *name, QPoint origin, const QString &title,
                                              int fontSize = 15);
    // "btn_logout.png" with a white title, 16 points, with a faint shadow below.
    static platform::ui::Button *actionButton(QWidget *parent, const char *name, const QRect &frame,
                                              const QString &title);
};
