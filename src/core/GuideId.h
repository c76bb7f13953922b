#pragma once

#include <QDebug>
#include <QString>
#include <QVariant>

// A guide's server id: a 64-bit integer, read once where a record is read.
// An archive without a numeric id gives an absent id, which reads as 0,
// prints as "(null)" and is left out when archived again.
class GuideId {
public:
    GuideId() = default;
    // Implicit: any number the program holds is a present id.
    GuideId(qint64 value)
        : value_(value)
        , valid_(true)
    {
    }

    // A number or a text with a leading integer, as answers and the legacy
    // list give it; anything else is 0.
    static GuideId fromValue(const QVariant &value);
    // A number as archived; anything else is absent.
    static GuideId fromArchived(const QVariant &value);

    bool isValid() const { return valid_; }
    qint64 value() const { return value_; }
    // The decimal text that names the guide's files and folders ("0" when absent).
    QString text() const { return QString::number(value_); }
    // As shown in share texts and logs: the decimal text, "(null)" when absent.
    QString description() const;
    // For archives and notifications: invalid when absent.
    QVariant toVariant() const { return valid_ ? QVariant(value_) : QVariant(); }

    // Numeric equality; an absent id equals 0.
    friend bool operator==(GuideId a, GuideId b) { return a.value_ == b.value_; }

private:
    qint64 value_ = 0;
    bool valid_ = false;
};

QDebug operator<<(QDebug debug, GuideId id);
