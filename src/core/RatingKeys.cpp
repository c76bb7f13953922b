/*
 * Builds the rating prompt's per-version keys from the bundle version, using ICU regular
 * expressions for the replacement. On any ICU failure the text comes back unchanged.
 */
#include "core/RatingKeys.h"

#include "core/DeviceHelpers.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace {

icu::UnicodeString toIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace

QString RatingKeys::replaceAll(const QString &text, const QString &pattern, const QString &replacement)
{
    UErrorCode status = U_ZERO_ERROR;
    // The matcher reads the input where it lies: it must outlive the matcher.
    const icu::UnicodeString input = toIcu(text);
    // A bad pattern leaves status failed, and the unchanged text is returned.
    icu::RegexMatcher matcher(toIcu(pattern), input, 0, status);
    if (U_FAILURE(status))
        return text;
    const icu::UnicodeString result = matcher.replaceAll(toIcu(replacement), status);
    return U_FAILURE(status) ? text : fromIcu(result);
}

// Each character is replaced, so version "1.2" gives "___" and commentKey gives
// "comment_app_V___".
QString RatingKeys::versionKey()
{
    return replaceAll(getBundleVersion(), QStringLiteral("."), QStringLiteral("_"));
}

QString RatingKeys::commentKey()
{
    return QStringLiteral("comment_app_V") + versionKey();
}

QString RatingKeys::rejectKey()
{
    return QStringLiteral("rejective_comment_app_V") + versionKey();
}
