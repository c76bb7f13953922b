#pragma once

#include <QString>

#include <optional>

// The day a comment was written, as its rows show it: "yyyy-MM-dd" in the
// device's time zone. Only a time from 2000 to 2100 can be a comment's; a
// missing or absurd one (0, a negative or a huge number) shows nothing.
class CommentDate {
public:
    static QString text(std::optional<double> secondsSince1970);
};
