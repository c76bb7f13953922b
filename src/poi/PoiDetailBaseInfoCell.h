#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/TableViewCell.h"
#include "poi/PoiDetailBaseInfoCellDelegate.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QLabel;

namespace platform::ui {
class Button;
class ImageView;
class WrappingLabel;
} // namespace platform::ui

// One row of the POI panel's basic facts: an icon, a label and a value. The
// address and web-site values are links, reported to the delegate. The row
// is [icon image name, label, value], given with its place in the section.
class PoiDetailBaseInfoCell : public platform::ui::TableViewCell {
    Q_OBJECT
public:
    // Position codes: the only row of its section, the last of several. Any
    // other row passes its row number.
    static constexpr int kOnlyRow = 111340;
    static constexpr int kLastRow = 111990;
    static constexpr int kUnderlineTag = 67890;

    explicit PoiDetailBaseInfoCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    // Shows row alone, taking away what an earlier row left.
    void setBaseInfoArray(const QStringList &row, int index);
    const QStringList &cellInfoArray() const { return cellInfoArray_; }
    int index() const { return index_; }
    void setDelegate(PoiDetailBaseInfoCellDelegate *delegate) { delegate_ = delegate; }

    // The white card behind the row's views, in place of an earlier one.
    void setCard(const QRect &frame);

    // The height c of a row's cell (its last row gets 10 more in the panel).
    static double calculateCellHeightByArray(const QStringList &row);
    // A value label's height: at least one line of 20.
    static double calculateLabelHeightWithString(const QString &text);
    static QString deleteRichText(const QString &text);
    // Address and web-site rows are links.
    static bool isLinkRow(const QStringList &row);

    // The link: the address opens the map, the web site the browser.
    void doAction();

private:
    void clearRow();
    void showLink(const QString &text);
    void showValue(const QString &text);
    void addBorders(double cellHeight);
    QWidget *addRowView(QWidget *view);

    QStringList cellInfoArray_;
    int index_ = 0;
    platform::foundation::WeakDelegate<PoiDetailBaseInfoCellDelegate> delegate_;
    QPointer<platform::ui::ImageView> imgIconView_;
    QPointer<QLabel> nameLabel_;
    QPointer<platform::ui::WrappingLabel> valueLabel_;
    QPointer<platform::ui::Button> linkButton_;
    QPointer<QWidget> card_;
    // What the current row added: underline and borders.
    QList<QPointer<QWidget>> rowViews_;
};
