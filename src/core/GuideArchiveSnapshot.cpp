/*
 * Records each guide's download state at construction time and copies any guide that has no zip
 * address, so that graph() can archive them later from any thread. Each entry pairs a shared
 * record with its recorded state. StatedGuide wraps an entry so that KeyedArchiver encodes the
 * record with that recorded state.
 */
#include "core/GuideArchiveSnapshot.h"

#include "platform/foundation/KeyedArchiver.h"

#include <QHash>

using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedCoding;
using platform::foundation::KeyedObject;
using platform::foundation::KeyedUnarchiver;

// A guide archived with the state it had when the snapshot was taken.
class GuideArchiveSnapshot::StatedGuide : public KeyedCoding {
public:
    explicit StatedGuide(const Entry &entry)
        : entry_(entry)
    {
    }
    QString className() const override { return entry_.guide->className(); }
    // The class name and fields come from the shared record, but the state is the one taken with
    // the snapshot, not the record's current one.
    void encode(KeyedArchiver &archiver) const override { entry_.guide->encode(archiver, entry_.state); }
    // Only ever written: what is read back is a VKGuide.
    void decode(KeyedUnarchiver &) override {}

private:
    Entry entry_;
};

GuideArchiveSnapshot::GuideArchiveSnapshot(const VKGuideList &guides)
{
    QHash<const VKGuide *, std::shared_ptr<const VKGuide>> copied;
    entries_.reserve(size_t(guides.size()));
    for (const auto &guide : guides) {
        std::shared_ptr<const VKGuide> source = guide;
        if (guide && guide->zipFilePath.isEmpty()) {
            // Copies are keyed by record, so a guide listed twice shares one copy and graph()
            // still makes one object of it.
            auto &copy = copied[guide.get()];
            if (!copy)
                copy = std::make_shared<const VKGuide>(*guide);
            source = copy;
        }
        entries_.push_back({std::move(source), guide ? guide->state : GuideDownloadStateNone});
    }
}

QVariant GuideArchiveSnapshot::graph() const
{
    QHash<const VKGuide *, KeyedObject> stated;
    stated.reserve(qsizetype(entries_.size()));
    QVariantList list;
    list.reserve(qsizetype(entries_.size()));
    for (const Entry &entry : entries_) {
        // Entries that share a record share one KeyedObject, so the archiver sees one object; a
        // null guide gets no StatedGuide.
        KeyedObject &object = stated[entry.guide.get()];
        if (entry.guide && !object)
            object = std::make_shared<StatedGuide>(entry);
        list.append(KeyedArchiver::object(object));
    }
    return list;
}
