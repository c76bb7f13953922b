/*
 * Tests the keyed archive round trip: KeyedArchiver turns values and KeyedCoding records into an
 * NSKeyedArchiver-style property list, and KeyedUnarchiver reads it back, creating only the record
 * classes named in a Classes set. Note carries one field of each kind the archive holds and is
 * encoded and decoded by key. Helpers build archives by hand with libplist, or patch a binary
 * property list at positions read from its 32-byte trailer, so torn, malformed or cyclic input can
 * be presented. Each damaged input must read back as an invalid QVariant, and
 * unarchiveListWithFile must call its callback once in every case tested.
 */
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/PropertyList.h"

#include "support/HangDeadline.h"
#include "support/TempHome.h"

#include <QDateTime>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

using namespace platform::foundation;

namespace {

// A record with one field of every kind an archive holds.
class Note : public KeyedCoding {
public:
    // The name stored as the record's class; the unarchiver checks it against the Classes set it
    // is given, as UnexpectedClassesReadAsNothing shows.
    QString className() const override { return QStringLiteral("Note"); }
    void encode(KeyedArchiver &archiver) const override
    {
        // Every field goes through encodeObject except state, which uses encodeInt; pages is
        // wrapped with QVariant::fromValue so the IndexSet keeps its own type, and child goes in
        // as a record through KeyedArchiver::object.
        archiver.encodeObject(title, QStringLiteral("title"));
        archiver.encodeObject(count, QStringLiteral("count"));
        archiver.encodeObject(ratio, QStringLiteral("ratio"));
        archiver.encodeObject(flag, QStringLiteral("flag"));
        archiver.encodeObject(when, QStringLiteral("when"));
        archiver.encodeObject(QVariant::fromValue(pages), QStringLiteral("pages"));
        archiver.encodeObject(tags, QStringLiteral("tags"));
        archiver.encodeObject(extra, QStringLiteral("extra"));
        archiver.encodeObject(KeyedArchiver::object(child), QStringLiteral("child"));
        archiver.encodeInt(state, QStringLiteral("state"));
    }
    void decode(KeyedUnarchiver &unarchiver) override
    {
        // Each decoded QVariant is converted to the field's type; a key never written decodes as
        // an invalid QVariant, which converts to a null string, an empty list or an empty map.
        title = unarchiver.decodeObject(QStringLiteral("title")).toString();
        count = unarchiver.decodeObject(QStringLiteral("count"));
        ratio = unarchiver.decodeObject(QStringLiteral("ratio"));
        flag = unarchiver.decodeObject(QStringLiteral("flag"));
        when = unarchiver.decodeObject(QStringLiteral("when")).toDateTime();
        pages = unarchiver.decodeObject(QStringLiteral("pages")).value<IndexSet>();
        tags = unarchiver.decodeObject(QStringLiteral("tags")).toStringList();
        extra = unarchiver.decodeObject(QStringLiteral("extra")).toMap();
        // record<Note> turns the decoded object back into a shared pointer; when one Note is
        // archived twice, both reads give the same pointer.
        child = KeyedUnarchiver::record<Note>(unarchiver.decodeObject(QStringLiteral("child")));
        state = int(unarchiver.decodeInt(QStringLiteral("state")));
    }

    QString title;
    QVariant count;
    QVariant ratio;
    QVariant flag;
    QDateTime when;
    IndexSet pages;
    QStringList tags;
    QVariantMap extra;
    std::shared_ptr<Note> child;
    int state = 0;
};

// The same fields as Note under another class name, so an archive holding one tests class
// filtering: noteClasses does not admit it.
class Other : public Note {
public:
    QString className() const override { return QStringLiteral("Other"); }
};

// The only class most tests allow the unarchiver to create is Note.
const KeyedUnarchiver::Classes noteClasses = KeyedUnarchiver::classesOf<Note>();

std::shared_ptr<Note> fullNote()
{
    // Every field gets a non-default value and the child gets only a title, so one round trip
    // checks each kind of value and the child's defaults.
    auto note = std::make_shared<Note>();
    note->title = QStringLiteral("京都 walk");
    note->count = qint64(-12);
    note->ratio = 3.5;
    note->flag = true;
    // The 250 ms part checks that the date keeps its milliseconds, not just whole seconds.
    note->when = QDateTime::fromMSecsSinceEpoch(1370000000250, Qt::UTC);
    // Pages 1–3, 7 and 10–11 form three separate runs of consecutive numbers rather than one.
    note->pages = {1, 2, 3, 7, 10, 11};
    // A null QString between two texts checks that an empty entry keeps its place in the list.
    note->tags = {QStringLiteral("12"), QString(), QStringLiteral("15")};
    note->extra = {{QStringLiteral("k"), QVariantList{1, QStringLiteral("v")}}};
    note->state = 4;
    note->child = std::make_shared<Note>();
    note->child->title = QStringLiteral("inner");
    return note;
}

// A hand-made archive whose $objects the caller fills after "$null".
QByteArray handmade(quint64 root, const std::function<void(plist_t objects)> &fill)
{
    // The skeleton every archive needs: $archiver, $version 100000 and $top.root as a UID naming
    // index `root` in $objects. Index 0 is the "$null" string, so the caller's entries start at
    // index 1.
    PlistPtr archive(plist_new_dict());
    plist_dict_set_item(archive.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_dict_set_item(archive.get(), "$version", plist_new_uint(100000));
    plist_t top = plist_new_dict();
    plist_dict_set_item(top, "root", plist_new_uid(root));
    plist_dict_set_item(archive.get(), "$top", top);
    plist_t objects = plist_new_array();
    plist_array_append_item(objects, plist_new_string("$null"));
    fill(objects);
    plist_dict_set_item(archive.get(), "$objects", objects);
    return PropertyList::serialize(archive.get());
}

// A class description holding only $classname; oneObject places it at index 2 of $objects.
plist_t classEntry(const char *name)
{
    plist_t entry = plist_new_dict();
    plist_dict_set_item(entry, "$classname", plist_new_string(name));
    return entry;
}

// Object 1 of class `name` (class at 2) with one more member.
QByteArray oneObject(const char *name, const char *key, plist_t value)
{
    // Root is UID 1; the object at index 1 names its class with UID 2, and the class entry is
    // appended right after it, landing at index 2. libplist takes ownership of `value` once it is
    // set in the entry.
    return handmade(1, [&](plist_t objects) {
        plist_t entry = plist_new_dict();
        plist_dict_set_item(entry, "$class", plist_new_uid(2));
        plist_dict_set_item(entry, key, value);
        plist_array_append_item(objects, entry);
        plist_array_append_item(objects, classEntry(name));
    });
}

// UID references, the form an archive uses for members that point at other objects.
plist_t uidArray(std::initializer_list<quint64> uids)
{
    plist_t array = plist_new_array();
    for (quint64 uid : uids)
        plist_array_append_item(array, plist_new_uid(uid));
    return array;
}

// Plain integers, not UIDs, which is how the broken-array and index-set cases store inline
// numbers; negatives such as -4 pass through the uint64_t cast bit for bit.
plist_t intArray(std::initializer_list<qint64> values)
{
    plist_t array = plist_new_array();
    for (qint64 value : values)
        plist_array_append_item(array, plist_new_uint(uint64_t(value)));
    return array;
}

// Where a binary property list keeps its objects, from its trailer.
struct BinaryLayout {
    // Byte width of each offset table entry, from trailer byte 6.
    int offsetSize;
    // Byte width of each object reference, from trailer byte 7.
    int refSize;
    // File position of the offset table, from trailer bytes 24–31.
    qsizetype table;
    // Object number of the top object, from trailer bytes 16–23.
    quint64 top;
};

// Reads `size` bytes at `at` as a big-endian unsigned number: bytes 01 02 with size 2 give 0x0102
// = 258. Callers must keep at + size within `bytes`.
quint64 readBig(const QByteArray &bytes, qsizetype at, int size)
{
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

// Writes the low `size` bytes of value big-endian, from the last byte backwards: 258 with size 2
// writes 01 02. Bytes of value that do not fit are dropped.
void writeBig(QByteArray &bytes, qsizetype at, int size, quint64 value)
{
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        bytes[at + i] = char(value & 0xFF);
}

// The trailer is the last 32 bytes, so `bytes` must be at least that long.
BinaryLayout layoutOf(const QByteArray &bytes)
{
    const qsizetype trailer = bytes.size() - 32;
    return {quint8(bytes[trailer + 6]), quint8(bytes[trailer + 7]), qsizetype(readBig(bytes, trailer + 24, 8)),
            readBig(bytes, trailer + 16, 8)};
}

// The bytes with the top dictionary's reference number `ref` (keys first,
// then values) set to `target`.
QByteArray withTopRef(QByteArray bytes, int ref, quint64 target)
{
    // The top object's file position is its offset table entry; one byte past it, the dictionary's
    // references begin. That assumes its count fits in the marker byte so no length integer
    // follows; with refSize 1, ref 6 is the byte at top + 7.
    const BinaryLayout layout = layoutOf(bytes);
    const qsizetype top =
        qsizetype(readBig(bytes, layout.table + qsizetype(layout.top) * layout.offsetSize, layout.offsetSize));
    writeBig(bytes, top + 1 + ref * layout.refSize, layout.refSize, target);
    return bytes;
}

} // namespace

TEST(KeyedArchive, RoundTripsRecordsValuesAndIdentity)
{
    testsupport::TempHome home;
    const auto note = fullNote();
    const QString path = home.path() + QStringLiteral("/notes");
    // The same note listed twice and its child listed separately, plus a string and an int, so
    // reading back must rebuild shared objects once and keep the plain values.
    const QVariantList graph{KeyedArchiver::object(note), KeyedArchiver::object(note),
                             KeyedArchiver::object(note->child), QStringLiteral("plain"), 7};
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(graph, path));

    const QVariant root = KeyedUnarchiver::unarchiveObjectWithFile(path, noteClasses);
    // records<Note> keeps only the record entries, which is why three come back from a five-item
    // list.
    const auto notes = KeyedUnarchiver::records<Note>(root);
    ASSERT_EQ(notes.size(), 3);
    const auto &read = *notes[0];
    EXPECT_EQ(read.title, note->title);
    // Integers come back as qint64 whatever type they were written with, as the 7 at the end of
    // the list also shows.
    EXPECT_EQ(read.count, QVariant(qint64(-12)));
    EXPECT_EQ(read.ratio, QVariant(3.5));
    EXPECT_EQ(read.flag, QVariant(true));
    EXPECT_EQ(read.when, note->when);
    EXPECT_EQ(read.pages, note->pages);
    EXPECT_EQ(read.tags, note->tags);
    EXPECT_EQ(read.extra.value(QStringLiteral("k")).toList(), (QVariantList{qint64(1), QStringLiteral("v")}));
    EXPECT_EQ(read.state, 4);
    ASSERT_TRUE(read.child);
    EXPECT_EQ(read.child->title, QStringLiteral("inner"));
    // The child was encoded with default fields, so its count must stay invalid and its pages
    // empty.
    EXPECT_FALSE(read.child->count.isValid());
    EXPECT_TRUE(read.child->pages.empty());
    // One object archived twice is one object read back.
    EXPECT_EQ(notes[0], notes[1]);
    // The child inside the first note and the third list item are one object, so the pointers are
    // equal.
    EXPECT_EQ(read.child, notes[2]);
    EXPECT_EQ(root.toList().mid(3), (QVariantList{QStringLiteral("plain"), qint64(7)}));
}

TEST(KeyedArchive, AKeyEncodedAgainKeepsItsLastValue)
{
    // Encodes only title, twice; Note's decode must see the second value.
    class Twice : public Note {
        void encode(KeyedArchiver &archiver) const override
        {
            archiver.encodeObject(QStringLiteral("first"), QStringLiteral("title"));
            archiver.encodeObject(QStringLiteral("last"), QStringLiteral("title"));
        }
    };
    const QByteArray bytes = KeyedArchiver::archivedData(KeyedArchiver::object(std::make_shared<Twice>()));
    const auto read = KeyedUnarchiver::record<Note>(KeyedUnarchiver::unarchiveObject(bytes, noteClasses));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title, QStringLiteral("last"));
}

TEST(KeyedArchive, DecodingFindsMembersInAnyOrder)
{
    // Writes keys a, b and c with upper-cased values, then reads them in another order with one
    // key never written, which must read as a null string.
    class Backwards : public Note {
        void encode(KeyedArchiver &archiver) const override
        {
            for (const QString &key : {u"a"_qs, u"b"_qs, u"c"_qs})
                archiver.encodeObject(key.toUpper(), key);
        }
        void decode(KeyedUnarchiver &unarchiver) override
        {
            for (const QString &key : {u"c"_qs, u"missing"_qs, u"b"_qs, u"a"_qs})
                tags.append(unarchiver.decodeObject(key).toString());
        }
    };
    const QByteArray bytes = KeyedArchiver::archivedData(KeyedArchiver::object(std::make_shared<Backwards>()));
    const auto read = KeyedUnarchiver::record<Backwards>(
        KeyedUnarchiver::unarchiveObject(bytes, KeyedUnarchiver::classesOf<Backwards>()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->tags, (QStringList{u"C"_qs, QString(), u"B"_qs, u"A"_qs}));
}

TEST(KeyedArchive, EqualTextsAndNumbersShareOneEntry)
{
    // Without sharing, $objects would hold $null, the array, two of each value and the class, 9
    // entries; with each equal value stored once, it holds 6.
    const QVariantList values{QStringLiteral("same"), QStringLiteral("same"), qint64(7), qint64(7), 7.5, 7.5};
    const QByteArray bytes = KeyedArchiver::archivedData(values);
    EXPECT_EQ(KeyedUnarchiver::unarchiveObject(bytes, noteClasses), QVariant(values));
    // Parses the raw property list outside the unarchiver to count $objects directly.
    const QVariantMap archive = PropertyList::fromNode(PropertyList::parse(bytes).get()).toMap();
    // "$null", the array, "same", 7, 7.5 and the array's class.
    EXPECT_EQ(archive.value(QStringLiteral("$objects")).toList().size(), 6);
}

TEST(KeyedArchive, PlistutilReadsTheLayout)
{
    testsupport::TempHome home;
    const QString path = home.path() + QStringLiteral("/notes");
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(QVariantList{KeyedArchiver::object(fullNote())}, path));
    QProcess dump;
    // plistutil -i writes the binary archive as XML on stdout; the test looks in that text for
    // markers of the keyed-archive layout such as CF$UID references and the NSIndexSet and NSDate
    // classes.
    dump.start(QStringLiteral("plistutil"), {QStringLiteral("-i"), path});
    ASSERT_TRUE(dump.waitForFinished(testsupport::kHangDeadlineMs));
    ASSERT_EQ(dump.exitCode(), 0);
    const QByteArray xml = dump.readAllStandardOutput();
    for (const char *expected :
         {"<string>NSKeyedArchiver</string>", "<key>$top</key>", "<string>$null</string>", "<string>Note</string>",
          "<string>NSArray</string>", "<string>NSIndexSet</string>", "<string>NSDate</string>", "<key>NS.time</key>",
          "<key>CF$UID</key>", "<integer>100000</integer>"})
        EXPECT_TRUE(xml.contains(expected)) << expected;
}

TEST(KeyedArchive, UnexpectedClassesReadAsNothing)
{
    // A Note and an Other: with only Note admitted the whole read fails rather than skipping the
    // Other, with no classes it fails too, and with both it gives two records.
    const QByteArray bytes = KeyedArchiver::archivedData(QVariantList{
        KeyedArchiver::object(std::make_shared<Note>()), KeyedArchiver::object(std::make_shared<Other>())});
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObject(bytes, noteClasses).isValid());
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObject(bytes, {}).isValid());
    EXPECT_EQ(KeyedUnarchiver::records<Note>(
                  KeyedUnarchiver::unarchiveObject(bytes, KeyedUnarchiver::classesOf<Note, Other>()))
                  .size(),
              2);
}

TEST(KeyedArchive, DamagedArchivesReadAsNothing)
{
    // The undamaged archive must read first, so each failure below comes from its damage alone.
    const QByteArray good = KeyedArchiver::archivedData(KeyedArchiver::object(fullNote()));
    ASSERT_TRUE(KeyedUnarchiver::unarchiveObject(good, noteClasses).isValid());

    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"torn", good.left(good.size() - 20)},
        {"not a plist", QByteArray("garbage")},
        {"plain plist", PropertyList::serialize(PropertyList::toNode(QVariantMap{{QStringLiteral("root"), 1}}).get())},
        {"root out of range", handmade(9, [](plist_t) {})},
        {"root is a key-less dict",
         handmade(1, [](plist_t objects) { plist_array_append_item(objects, plist_new_dict()); })},
        {"class not a dict", handmade(1,
                                      [](plist_t objects) {
                                          // UID 0 is the "$null" string, not a class dictionary.
                                          plist_t entry = plist_new_dict();
                                          plist_dict_set_item(entry, "$class", plist_new_uid(0));
                                          plist_array_append_item(objects, entry);
                                      })},
        {"array holding itself", oneObject("NSArray", "NS.objects", uidArray({1}))},
        {"array of inline values", oneObject("NSArray", "NS.objects", intArray({1}))},
        {"dictionary keys and values differ", handmade(1,
                                                       [](plist_t objects) {
                                                           // NS.keys has one entry and NS.objects none, so keys
                                                           // and values cannot pair up; index 3 is the key
                                                           // string.
                                                           plist_t entry = plist_new_dict();
                                                           plist_dict_set_item(entry, "$class", plist_new_uid(2));
                                                           plist_dict_set_item(entry, "NS.keys", uidArray({3}));
                                                           plist_dict_set_item(entry, "NS.objects", uidArray({}));
                                                           plist_array_append_item(objects, entry);
                                                           plist_array_append_item(objects, classEntry("NSDictionary"));
                                                           plist_array_append_item(objects, plist_new_string("k"));
                                                       })},
        {"date without time", oneObject("NSDate", "NS.other", plist_new_real(1))},
        {"date far away", oneObject("NSDate", "NS.time", plist_new_real(1e300))},
        {"index set odd ranges", oneObject("NSIndexSet", "NS.ranges", intArray({1, 2, 3}))},
        {"index set negative", oneObject("NSIndexSet", "NS.ranges", intArray({-4, 2}))},
        {"index set huge", oneObject("NSIndexSet", "NS.ranges", intArray({0, qint64(1) << 40}))},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(KeyedUnarchiver::unarchiveObject(c.bytes, noteClasses).isValid()) << c.what;
    // A file that cannot be opened reads as an invalid value.
    EXPECT_FALSE(
        KeyedUnarchiver::unarchiveObjectWithFile(QStringLiteral("/nonexistent/archive"), noteClasses).isValid());
}

TEST(KeyedArchive, DeepNestingIsRefusedWithoutCrashing)
{
    // A thousand lists, each wrapping the last; the unarchiver must refuse this depth and return
    // an invalid value.
    QVariant nested = 1;
    for (int i = 0; i < 1000; ++i)
        nested = QVariantList{nested};
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObject(KeyedArchiver::archivedData(nested), noteClasses).isValid());
}

// A long list read once in two parts: its first items as soon as they are
// decoded, then the whole root as a plain read gives it, sharing those items.
TEST(KeyedArchive, AListReadsItsFirstItemsThenTheWhole)
{
    testsupport::TempHome home;
    const QString path = home.path() + QStringLiteral("/notes");
    const auto note = [](const QString &title) {
        auto made = std::make_shared<Note>();
        made->title = title;
        return KeyedArchiver::object(made);
    };
    const KeyedUnarchiver::Classes bothClasses = KeyedUnarchiver::classesOf<Note, Other>();
    // count is how many leading items the callback may receive, first the titles it should get,
    // and wholeReads whether the full read then succeeds. A damaged list can still deliver its
    // first items, while an Other in first place gives none unless its class is admitted.
    const struct {
        const char *what;
        QVariant root;
        KeyedUnarchiver::Classes classes;
        qsizetype count;
        QStringList first;
        bool wholeReads;
    } cases[] = {
        {"longer list", QVariantList{note("a"), note("b"), note("c")}, noteClasses, 2, {"a", "b"}, true},
        {"shorter list", QVariantList{note("a")}, noteClasses, 2, {"a"}, true},
        {"not a list", note("a"), noteClasses, 2, {}, true},
        {"damaged further on",
         QVariantList{note("a"), note("b"), KeyedArchiver::object(std::make_shared<Other>())},
         noteClasses,
         2,
         {"a", "b"},
         false},
        {"damaged at once",
         QVariantList{KeyedArchiver::object(std::make_shared<Other>()), note("b")},
         noteClasses,
         2,
         {},
         false},
        {"every class known",
         QVariantList{KeyedArchiver::object(std::make_shared<Other>()), note("b")},
         bothClasses,
         1,
         {""},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(KeyedArchiver::archiveRootObject(c.root, path));
        // The callback must run once per read, even when the root is not a list or is damaged, and
        // the whole must agree in validity with a plain read.
        int calls = 0;
        QVariantList first;
        const QVariant whole =
            KeyedUnarchiver::unarchiveListWithFile(path, c.classes, c.count, [&](const QVariantList &items) {
                first = items;
                ++calls;
            });
        EXPECT_EQ(calls, 1);
        QStringList titles;
        for (const auto &item : KeyedUnarchiver::records<Note>(first))
            titles << item->title;
        EXPECT_EQ(titles, c.first);
        EXPECT_EQ(whole.isValid(), c.wholeReads);
        const QVariant plain = KeyedUnarchiver::unarchiveObjectWithFile(path, c.classes);
        EXPECT_EQ(whole.isValid(), plain.isValid());
        // When both parts succeed, the first item of the whole and of the early list are one
        // object, not two decodes.
        if (c.wholeReads && !first.isEmpty())
            EXPECT_EQ(KeyedUnarchiver::record<Note>(whole.toList().first()),
                      KeyedUnarchiver::record<Note>(first.first()));
    }

    // A missing file still calls the callback once, with no items.
    int calls = 0;
    EXPECT_FALSE(KeyedUnarchiver::unarchiveListWithFile(QStringLiteral("/nonexistent/archive"), noteClasses, 2,
                                                        [&](const QVariantList &items) {
                                                            EXPECT_TRUE(items.isEmpty());
                                                            ++calls;
                                                        })
                     .isValid());
    EXPECT_EQ(calls, 1);
}

// The list read straight from the file's bytes meets damage at the level of
// the binary format, where a whole parse would have refused the file.
TEST(KeyedArchive, ADamagedBinaryFileReadsAsNothingThroughTheList)
{
    testsupport::TempHome home;
    const QString path = home.path() + QStringLiteral("/notes");
    const QByteArray good =
        KeyedArchiver::archivedData(QVariantList{KeyedArchiver::object(fullNote()), KeyedArchiver::object(fullNote())});
    const BinaryLayout layout = layoutOf(good);
    const qsizetype trailer = good.size() - 32;
    // Copies the good bytes and overwrites one big-endian field, so each case changes a single
    // thing.
    const auto patched = [&](qsizetype at, int size, quint64 value) {
        QByteArray bytes = good;
        writeBig(bytes, at, size, value);
        return bytes;
    };
    // Trailer bytes 8–15 hold the object count, so entry count − 1 of the offset table is the last
    // object's.
    const qsizetype lastOffset = layout.table + qsizetype(readBig(good, trailer + 8, 8) - 1) * layout.offsetSize;
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"truncated", good.left(good.size() - 1)},
        {"cut in half", good.left(good.size() / 2)},
        {"wrong trailer: offset size", patched(trailer + 6, 1, 3)},
        {"wrong trailer: top past the objects", patched(trailer + 16, 8, 1u << 20)},
        {"wrong trailer: table past the end", patched(trailer + 24, 8, quint64(good.size()))},
        {"wrong trailer: more objects than offsets", patched(trailer + 8, 8, quint64(good.size()))},
        {"an offset past the end", patched(lastOffset, layout.offsetSize, quint64(good.size()) * 2)},
        {"a length running into the offsets",
         [&] {
             // Rewrites the last object's header: 0x5F marks an ASCII string whose length follows
             // as an integer, 0x13 an 8-byte integer, here 4, so the ten header bytes and the
             // string after them run into the offset table.
             QByteArray bytes = good;
             const qsizetype last = qsizetype(readBig(good, lastOffset, layout.offsetSize));
             bytes[last] = '\x5F';
             bytes[last + 1] = '\x13';
             writeBig(bytes, last + 2, 8, 4);
             return bytes;
         }()},
        {"a reference out of range", withTopRef(good, 5, (quint64(1) << (8 * layout.refSize)) - 1)},
        {"a cycle: a value of the top is the top", withTopRef(good, 6, layout.top)},
        {"a cycle: another value of the top is the top", withTopRef(good, 7, layout.top)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each patch must change the bytes, or the case would test nothing.
        ASSERT_NE(c.bytes, good);
        // Both the whole parse and the list read from the file must refuse the damage, and the
        // callback still runs once.
        EXPECT_FALSE(KeyedUnarchiver::unarchiveObject(c.bytes, noteClasses).isValid());
        ASSERT_TRUE(AtomicFile::write(path, c.bytes));
        int calls = 0;
        EXPECT_FALSE(KeyedUnarchiver::unarchiveListWithFile(path, noteClasses, 1, [&](const QVariantList &) {
                         ++calls;
                     }).isValid());
        EXPECT_EQ(calls, 1);
    }
}

// Read straight from the file's bytes, the list holds every kind of value as a
// whole parse gives it, and its first items are the whole's.
TEST(KeyedArchive, AListReadFromTheFileHoldsWhatAPlainReadGives)
{
    testsupport::TempHome home;
    const QString path = home.path() + QStringLiteral("/notes");
    // A full note and a default one, so the list read meets set and unset fields alike.
    const QByteArray binary = KeyedArchiver::archivedData(
        QVariantList{KeyedArchiver::object(fullNote()), KeyedArchiver::object(std::make_shared<Note>())});
    const auto expected = KeyedUnarchiver::records<Note>(KeyedUnarchiver::unarchiveObject(binary, noteClasses));
    ASSERT_EQ(expected.size(), 2);
    ASSERT_TRUE(AtomicFile::write(path, binary));
    QVariantList first;
    // With count 1 the callback gets only the first record, which must be the same object as the
    // whole's first.
    const auto whole = KeyedUnarchiver::records<Note>(KeyedUnarchiver::unarchiveListWithFile(
        path, noteClasses, 1, [&](const QVariantList &items) { first = items; }));
    ASSERT_EQ(whole.size(), 2);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(KeyedUnarchiver::record<Note>(first.first()), whole.first());
    const Note &note = *whole.first();
    const Note &plain = *expected.first();
    // Each field is compared with the plain read's, so reading straight from the file must build
    // every kind of value the same way.
    EXPECT_EQ(note.title, plain.title);
    EXPECT_EQ(note.count, plain.count);
    EXPECT_EQ(note.ratio, plain.ratio);
    EXPECT_EQ(note.flag, plain.flag);
    EXPECT_EQ(note.when, plain.when);
    EXPECT_EQ(note.pages, plain.pages);
    EXPECT_EQ(note.tags, plain.tags);
    EXPECT_EQ(note.extra, plain.extra);
    EXPECT_EQ(note.state, plain.state);
    ASSERT_TRUE(note.child);
    EXPECT_EQ(note.child->title, QStringLiteral("inner"));
}
