/*
 * Sorts a QVariant into a few kinds by its meta type, then converts it by kind. Numbers are cast
 * or truncated, and text is scanned from its front for a leading integer or decimal number.
 * Scanner holds a reference to the text and a position that starts past any leading whitespace.
 * leadingInteger, leadingReal and boolValue all read through it, so whitespace is skipped the same
 * way everywhere. Only ASCII digits count. No conversion fails: what cannot be read gives 0, false
 * or the variant's own text.
 */
#include "platform/foundation/Value.h"

#include <QLocale>
#include <QMetaType>

#include <cmath>
#include <limits>

namespace platform::foundation {

namespace {

// Null covers both an invalid variant and a null one. Other is anything neither numeric nor
// textual, such as a list, map or date.
enum class Kind { Null, Boolean, Signed, Unsigned, Real, Text, Other };

Kind kindOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return Kind::Null;
    // QByteArray and QChar count as text, so intValue of a QByteArray holding "42" gives 42.
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return Kind::Boolean;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return Kind::Signed;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return Kind::Unsigned;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Real;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return Kind::Text;
    default:
        return Kind::Other;
    }
}

// Walks the front of a text the way the platform's number readers do.
class Scanner {
public:
    // The scanner keeps only a reference, so the text must outlive it. Every caller here scans a
    // string that does.
    explicit Scanner(const QString &text)
        : text_(text)
    {
        while (pos_ < text_.size() && text_.at(pos_).isSpace())
            ++pos_;
    }

    // Past the end, peek gives a null QChar. It matches no sign, digit or letter, so every take
    // and digit loop stops there.
    QChar peek() const { return pos_ < text_.size() ? text_.at(pos_) : QChar(); }
    qsizetype pos() const { return pos_; }
    QStringView taken(qsizetype from) const { return QStringView(text_).mid(from, pos_ - from); }

    bool take(QChar c)
    {
        if (peek() != c)
            return false;
        ++pos_;
        return true;
    }

    // Returns true for a minus sign.
    bool takeSign() { return !take(u'+') && take(u'-'); }

    // isDigit also accepts digits from other scripts. The check below 128 keeps only '0' to '9',
    // so subtracting '0' gives 0 to 9.
    bool atDigit() const { return peek().isDigit() && peek().unicode() < 128; }

    int takeDigits()
    {
        int count = 0;
        for (; atDigit(); ++count)
            ++pos_;
        return count;
    }

    // rewind lets leadingReal give back an exponent marker that has no digits after it.
    void rewind(qsizetype to) { pos_ = to; }

private:
    const QString &text_;
    qsizetype pos_ = 0;
};

qint64 leadingInteger(const QString &text)
{
    Scanner scan(text);
    const bool negative = scan.takeSign();
    // Accumulate toward the sign so the most negative value fits too.
    constexpr qint64 limit = std::numeric_limits<qint64>::max();
    qint64 result = 0;
    for (; scan.atDigit(); scan.take(scan.peek())) {
        const int digit = scan.peek().unicode() - '0';
        if (negative) {
            // Checked before multiplying, so that result * 10 - digit stays at or above the
            // minimum. For "-9223372036854775809", result is -922337203685477580 at the last
            // digit, 9. The bound (min + 9) / 10 is -922337203685477579, so the minimum is
            // returned.
            if (result < (-limit - 1 + digit) / 10)
                return -limit - 1;
            result = result * 10 - digit;
        } else {
            // For "9223372036854775808", result is 922337203685477580 at the last digit, 8. The
            // bound (max - 8) / 10 is 922337203685477579, so the maximum is returned.
            if (result > (limit - digit) / 10)
                return limit;
            result = result * 10 + digit;
        }
    }
    return result;
}

double leadingReal(const QString &text)
{
    Scanner scan(text);
    const qsizetype start = scan.pos();
    scan.takeSign();
    int digits = scan.takeDigits();
    if (scan.take(u'.'))
        digits += scan.takeDigits();
    // A lone sign or a lone "." has no digits and gives 0 without parsing.
    if (digits == 0)
        return 0;
    // The exponent is cut back here when it has no digits, so "1.5e" reads as 1.5 and "2e+" as 2.
    const qsizetype mantissaEnd = scan.pos();
    if (scan.take(u'e') || scan.take(u'E')) {
        scan.takeSign();
        if (scan.takeDigits() == 0)
            scan.rewind(mantissaEnd);
    }
    // The C locale reads "." as the decimal point whatever the user's locale. The taken slice
    // starts at the sign.
    return QLocale::c().toDouble(scan.taken(start));
}

qint64 truncated(double real)
{
    // 2^63 is exact as a double while the qint64 maximum is not, so the comparisons use it. 9.3e18
    // gives the maximum, and -2^63 itself gives the minimum.
    constexpr double bound = 9223372036854775808.0; // 2^63
    if (std::isnan(real))
        return 0;
    if (real >= bound)
        return std::numeric_limits<qint64>::max();
    if (real <= -bound)
        return std::numeric_limits<qint64>::min();
    // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<qint64>(real);
}

} // namespace

bool isNumber(const QVariant &value)
{
    switch (kindOf(value)) {
    case Kind::Boolean:
    case Kind::Signed:
    case Kind::Unsigned:
    case Kind::Real:
        return true;
    default:
        return false;
    }
}

qint64 intValue(const QVariant &value)
{
    switch (kindOf(value)) {
    case Kind::Boolean:
    case Kind::Signed:
        return value.toLongLong();
    case Kind::Unsigned:
        return static_cast<qint64>(value.toULongLong());
    case Kind::Real:
        return truncated(value.toDouble());
    case Kind::Text:
        return leadingInteger(value.toString());
    default:
        return 0;
    }
}

double doubleValue(const QVariant &value)
{
    switch (kindOf(value)) {
    case Kind::Boolean:
    case Kind::Signed:
        return static_cast<double>(value.toLongLong());
    case Kind::Unsigned:
        return static_cast<double>(value.toULongLong());
    case Kind::Real:
        return value.toDouble();
    case Kind::Text:
        return leadingReal(value.toString());
    default:
        return 0;
    }
}

bool boolValue(const QVariant &value)
{
    switch (kindOf(value)) {
    case Kind::Boolean:
    case Kind::Signed:
    case Kind::Unsigned:
        // Any nonzero number is true and 0 is false. A boolean reads as 1 or 0.
        return value.toULongLong() != 0;
    case Kind::Real:
        return value.toDouble() != 0;
    case Kind::Text: {
        const QString text = value.toString();
        // peek gives the first character after whitespace, so "  yes" and "True" are true. "-1" is
        // true through its leading integer, while "0x1" is false because its leading integer is 0.
        const QChar first = Scanner(text).peek();
        return first == u'Y' || first == u'y' || first == u'T' || first == u't' || leadingInteger(text) != 0;
    }
    default:
        return false;
    }
}

QString description(const QVariant &value)
{
    switch (kindOf(value)) {
    case Kind::Null:
        return QStringLiteral("(null)");
    case Kind::Boolean:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Signed:
        return QString::number(value.toLongLong());
    case Kind::Unsigned:
        return QString::number(value.toULongLong());
    case Kind::Real:
        // The shortest form that reads back as the same double: 0.1 gives "0.1" and 2.0 gives "2".
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        // Text comes back as it is. For Other kinds it is whatever QVariant::toString converts
        // them to.
        return value.toString();
    }
}

} // namespace platform::foundation
