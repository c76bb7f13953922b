#pragma once

#include "support/HangDeadline.h"

#include <QString>

namespace platform::web {
class WebView;
}

namespace testsupport {

// Waits until the page holds an element with this id: asks the page, waits
// for its answer and asks again until the element is there. False on
// time-out or when the view goes.
bool waitForElement(platform::web::WebView *page, const QString &id, int timeoutMs = kHangDeadlineMs);

// Waits until the page has been drawn (its picture holds more than one
// colour): an element can be in the page before anything of it is painted.
bool waitForDrawnPage(platform::web::WebView *page, int timeoutMs = kHangDeadlineMs);

} // namespace testsupport
