#pragma once

#include <QSet>
#include <QString>

#include <optional>

namespace platform::foundation {

// Keeps a list that is paged back by key (each page asked for below a max id,
// newest first) from growing with a server that repeats itself. A row already
// shown is not taken again; the list ends at a page that adds nothing, at a
// page shorter than a full one, and when the next page's key would not go
// down, so that no total the server claims makes it ask forever. The keys of
// the rows shown are kept, one per row.
class PagingGuard {
public:
    // fullPage: the fewest rows of a page that may have another after it; 0
    // when a page's length tells nothing (the list drops rows the server
    // counted).
    explicit PagingGuard(int fullPage);

    // A fresh first page is coming: nothing is shown and the list is open.
    void restart();
    // Whether a row of this key is new, remembered as shown from now on. A row
    // without a key is always new: its page cannot name a key below it.
    bool admit(const QString &key);
    // The rows of page not shown before, in order; keyOf(row) gives a row's key.
    template <class List, class KeyOf>
    List newRows(const List &page, KeyOf keyOf)
    {
        List rows;
        for (const auto &row : page)
            if (admit(keyOf(row)))
                rows.append(row);
        return rows;
    }
    // A page came with sent rows, added of them new; the page after it would be
    // asked for below nextKey. Answers whether that page may be asked for;
    // once it is no, it stays no until restart().
    bool pageCame(int sent, int added, qint64 nextKey);
    bool ended() const { return ended_; }

private:
    int fullPage_;
    QSet<QString> shown_;
    // The key the page after the last one is asked below; none before the first.
    std::optional<qint64> lastKey_;
    bool ended_ = false;
};

} // namespace platform::foundation
