/*
 * Turns "#RRGGBB" text into a QColor, reading each two-digit pair with leadingHex and scaling it
 * from 0–255 to 0–1.
 */
#include "core/VKColorUtils.h"

namespace {

// Reads hexadecimal digits up to the first other character, so "G0" reads as 0.
int leadingHex(QStringView digits)
{
    int value = 0;
    for (const QChar c : digits) {
        bool ok = false;
        const int digit = QString(c).toInt(&ok, 16);
        if (!ok)
            break;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

QColor VKColorUtils::parseColorFromRGB(const QString &text)
{
    return parseColorFromRGBA(text, 1.0f);
}

QColor VKColorUtils::parseColorFromRGBA(const QString &text, float alpha)
{
    if (!text.startsWith(u'#') || text.size() != 7)
        return QColor(Qt::black);
    const QStringView digits = QStringView(text).mid(1);
    const float opacity = alpha >= 0.0f && alpha <= 1.0f ? alpha : 1.0f;
    // Each pair is read on its own, so "#G0FF00" gives red 0, green 255 and blue 0: a bad first
    // digit makes its whole pair 0.
    return QColor::fromRgbF(leadingHex(digits.mid(0, 2)) / 255.0f, leadingHex(digits.mid(2, 2)) / 255.0f,
                            leadingHex(digits.mid(4, 2)) / 255.0f, opacity);
}
