#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QString>

#include <plist/plist.h>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace platform::foundation {

// Builds a binary property list ("bplist00") object by object, then writes
// it. Texts, numbers, booleans and dates are stored once per distinct value;
// data, UIDs and containers once per call. Large keyed archives are built with it directly: libplist's own
// writer slows down sharply with the number of nodes (a catalogue of
// thousands of guides took seconds), and its node tree costs an allocation
// per value.
class BinaryPlistWriter {
public:
    using Ref = quint32;

    BinaryPlistWriter();

    Ref text(const QString &value);
    Ref integer(qint64 value);
    Ref real(double value);
    Ref boolean(bool value);
    // Seconds since the property-list reference date (2001-01-01 UTC).
    Ref date(double seconds);
    Ref data(const QByteArray &value);
    Ref uid(quint64 value);
    // Containers take their contents whole; a dictionary's keys and values
    // come in turn (key, value, key, ...).
    Ref array(std::span<const Ref> items);
    Ref dictionary(std::span<const Ref> keysAndValues);

    // The whole property list with root as its top object, in pieces to be
    // written in order (QByteArrayList::join() makes one); the writer is
    // spent afterwards.
    QByteArrayList finish(Ref root);

    // A libplist tree in binary form; empty when a node has no binary form.
    static QByteArray write(plist_t root);

private:
    // Scalars are written as they come. A container's references take a
    // width that is known only once every object is, so containers are
    // written by finish().
    struct Container {
        Ref ref;
        bool dictionary;
        size_t first; // in refs_
        size_t count;
    };

    struct KnownText {
        QString text;
        Ref ref;
    };
    // A slot of the open-addressing table over texts_.
    struct TextSlot {
        quint32 hash;
        quint32 index; // in texts_, plus one; 0 marks a free slot
    };

    Ref startObject();
    // A number, boolean or date by its marker and bits.
    Ref scalar(quint8 marker, quint64 bits);
    Ref writeText(const QString &value);
    void growTextSlots();
    Ref addContainer(bool dictionary, std::span<const Ref> refs);
    std::optional<Ref> addNode(plist_t node);

    char *grow(qsizetype length);
    void raw(const char *from, qsizetype length);
    void byte(quint8 value);
    void sized(quint64 value, int width);
    void integerBody(quint64 value);
    void header(quint8 marker, quint64 count);

    qsizetype size() const { return written_ + used_; }

    // The output in blocks, so that growing it never copies what is written.
    QByteArrayList blocks_;
    qsizetype written_ = 0; // in blocks_
    QByteArray block_;
    char *data_ = nullptr; // block_.data()
    qsizetype used_ = 0;   // of block_
    // By ref: where each object starts.
    std::vector<quint64> offsets_;
    // Texts by content; a flat table keeps the lookups of a large archive
    // cheap (mostly one cache line each).
    std::vector<KnownText> texts_;
    std::vector<TextSlot> textSlots_;
    QHash<std::pair<quint8, quint64>, Ref> scalarRefs_;
    std::vector<Container> containers_;
    std::vector<Ref> refs_;
};

} // namespace platform::foundation
