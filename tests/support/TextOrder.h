#pragma once

#include <QtGlobal>

class QLabel;

namespace testsupport {

// Whether the label's one line shows its text from index from on (e.g. a date
// after a name) as written: each character to the right of the one before, and
// all of them to the right of everything that comes before from. Laid out as
// the label draws it, in its font and its layout direction.
bool showsTailInReadingOrder(const QLabel *label, qsizetype from);

} // namespace testsupport
