#pragma once

#include <string>
#include <vector>

namespace guideserver {

// The comments a fresh content folder starts with: all on one guide, oldest
// first, with the texts a comment list has to show as they are (leading
// spaces, line breaks, markup, emoji, long lines). Another guide has none.
struct SampleComment {
    int commenterId = 0;
    std::string content;
};

struct SampleComments {
    static constexpr int kCommentedGuide = 1;
    static constexpr int kUncommentedGuide = 2;

    static std::vector<SampleComment> all();
};

} // namespace guideserver
