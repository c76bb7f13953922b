#pragma once

#include <string>
#include <vector>

namespace guideserver {

struct PdfLink {
    // Page coordinates in points, origin at the top left.
    double x0, y0, x1, y1;
    std::string uri;
};

// Adds link annotations to a finished PDF (Qt's PDF writer makes none for
// painted text, the reader needs them as real annotations).
class PdfLinker {
public:
    // linksByPage[i] go on page i; returns the new PDF.
    static std::string addLinks(const std::string &pdf, const std::vector<std::vector<PdfLink>> &linksByPage);
};

} // namespace guideserver
