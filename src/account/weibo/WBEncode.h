#pragma once

#include <QString>

// A text URL-encoded as UTF-8: everything but ASCII letters, digits and
// "-", ".", "_" and "~" is written as "%XX" bytes.
QString URLEncodedString(const QString &text);
