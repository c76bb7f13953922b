#pragma once

#include "platform/foundation/JsonValue.h"
#include "platform/ui/TableViewCell.h"

#include <QList>
#include <QPointer>

#include <optional>

class GuideAppButton;
class QLabel;

namespace platform::ui {
class ScrollView;
}

// The more panel's strip of the maker's other applications: a title over rows
// of six icons, each named under it, that open the application's address
// outside the program. Entries marked "external_app" are left out without a
// gap, yet the strip is as tall as the whole list's rows.
class VKMoreBottomScrollCell : public platform::ui::TableViewCell {
    Q_OBJECT
public:
    using Entries = std::optional<QList<platform::foundation::JsonValue>>;
    static constexpr int kIconsPerRow = 6;
    static constexpr int kIconRowHeight = 100;

    explicit VKMoreBottomScrollCell(QWidget *parent = nullptr);

    // The icon rows a list takes, every entry counted; none without a list.
    static int iconRowCount(const Entries &entries);

    // Fills the strip once, right after the cell is made; without a list it
    // shows its title alone. An entry that is not an object is skipped.
    void initMoreAppData(const Entries &entries);
    // Logs the tap with the application's name, then opens its address outside.
    void clickAppButton(GuideAppButton *button);

    QLabel *titleLabel() const { return titleLabel_; }
    platform::ui::ScrollView *appView() const { return appView_; }

private:
    void addApp(const platform::foundation::JsonValue &entry, int place);

    QLabel *titleLabel_;
    platform::ui::ScrollView *appView_;
};
