#pragma once

#include "platform/ui/TableView.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class VKPoiComment;
class VKPoiDetail;

// What the POI panel's table shows, taken once from the POI's record: the
// header section, then "基础信息", "小贴士", "简介" and "点评", each only when
// it has content, with the heights of their headers and rows.
class PoiDetailSections {
public:
    enum class Kind { Header, BaseInfo, Tips, Summary, Comments };

    static constexpr double kHeaderRowHeight = 345;
    // The preview shows at most this many comments.
    static constexpr int kPreviewComments = 3;

    // Values cleaned, comments measured.
    void fill(const VKPoiDetail &data);

    int count() const { return int(kinds_.size()); }
    Kind kind(int section) const { return kinds_.value(section, Kind::Header); }
    QString title(int section) const;
    int rows(int section) const;
    double rowHeight(const platform::ui::IndexPath &indexPath) const;
    // Sized by place, not by title.
    static double headerHeight(int section);
    static int headerLabelY(int section);

    const QList<QStringList> &baseInfoArray() const { return baseInfoArray_; }
    // The position code an info row is configured with, and its card's frame.
    int baseInfoIndex(int row) const;
    QRect baseInfoCard(int row) const;
    // The tips or the summary (kind Tips or Summary) cleaned, and the height
    // of its label: both worked out once, when filled.
    const QString &text(Kind kind) const { return kind == Kind::Tips ? tips_.cleaned : summary_.cleaned; }
    double textHeight(Kind kind) const { return kind == Kind::Tips ? tips_.height : summary_.height; }
    const QList<std::shared_ptr<VKPoiComment>> &commentsArray() const { return commentsArray_; }
    // The measured height of a preview comment's text.
    double commentTextHeight(int row) const { return heightDic_.value(row); }

private:
    struct Text {
        QString cleaned;
        double height = 0;
    };
    // The cleaned text and its height; none when the server's text is empty.
    static std::optional<Text> cleanedText(const QString &serverText);
    void countHeightOfComment();

    QList<Kind> kinds_{Kind::Header};
    QList<QStringList> baseInfoArray_;
    Text tips_;
    Text summary_;
    QList<std::shared_ptr<VKPoiComment>> commentsArray_;
    QHash<int, double> heightDic_;
};
