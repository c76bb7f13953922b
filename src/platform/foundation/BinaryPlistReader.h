#pragma once

#include "platform/foundation/PropertyList.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace platform::foundation {

// A binary property list read on demand: the trailer and offset table are
// checked when it opens, and an object is decoded only when asked for by its
// index, so a reader can reach a few objects of a large file without parsing
// all of it. Any damage met on the way reads as nothing (nullopt / nullptr).
class BinaryPlistReader {
public:
    // False when the bytes are not a binary property list with a sound
    // trailer and offset table.
    explicit BinaryPlistReader(QByteArray bytes);
    bool isValid() const { return valid_; }

    quint64 topObject() const { return top_; }
    // The object and everything it holds, as a libplist tree.
    PlistPtr node(quint64 index) const;
    // The indexes an array holds, without decoding them.
    std::optional<std::vector<quint64>> arrayItems(quint64 index) const;
    // A dictionary's item under key, without decoding the other items.
    std::optional<quint64> dictItem(quint64 index, const char *key) const;

private:
    struct Header {
        quint8 type = 0;
        quint64 count = 0;
        qsizetype start = 0;
    };
    std::optional<Header> headerAt(quint64 index) const;
    std::optional<quint64> readUnsigned(qsizetype at, int size) const;
    std::optional<std::vector<quint64>> refsAt(qsizetype at, quint64 count) const;
    PlistPtr decode(quint64 index, int depth, std::vector<bool> &inProgress) const;
    PlistPtr decodeScalar(const Header &header) const;
    PlistPtr decodeContainer(const Header &header, int depth, std::vector<bool> &inProgress) const;
    bool isString(quint64 index, const char *text) const;

    QByteArray bytes_;
    int offsetSize_ = 0;
    int refSize_ = 0;
    quint64 count_ = 0;
    quint64 top_ = 0;
    qsizetype table_ = 0;
    bool valid_ = false;
};

} // namespace platform::foundation
