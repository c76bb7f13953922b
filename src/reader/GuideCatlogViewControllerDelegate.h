#pragma once

#include <QtGlobal>

// What the catalogue popover needs of the reader that opened it: the page a
// chosen row names (1-based). The reader ignores its current page and pages
// outside its document. Held weakly.
class GuideCatlogViewControllerDelegate {
public:
    virtual ~GuideCatlogViewControllerDelegate() = default;
    virtual void showDocumentPage(int page) { Q_UNUSED(page); }
};
