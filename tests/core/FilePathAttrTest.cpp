/*
 * Tests that FilePathAttr builds its folder layout and unpacks a guide's zip archive, and that
 * ZipExtractor refuses bad archives. Each test runs under a fresh TempHome, and the fixture
 * derives every path from FilePathAttr::getBookPath(). The helpers write archives with minizip,
 * including raw entries whose central directory declares a size other than the data's, and names
 * holding NUL bytes that are patched into the file afterwards. Most tests unpack guide "1234" from
 * book/1234.zip into book/1234/pdf. They then check which files exist under the home, that a
 * failed or refused unpacking leaves no half-made guide folder, and that the UNPACK_LIMIT_BYTES
 * setting and the free space bound the total size.
 */
#include "core/FilePathAttr.h"
#include "core/FileOperation.h"
#include "core/ZipExtractor.h"

#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <gtest/gtest.h>

#include <minizip/zip.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <optional>
#include <vector>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// One entry for writeZip to add, in the order given; entries with the same name are written as
// separate entries, which the refusal tests rely on.
struct ZipEntry {
    QByteArray name;
    QByteArray data;
    // When true, the entry's external attributes carry a Unix link mode, and data holds the link's
    // target path.
    bool symlink = false;
    // Chooses deflate over stored; a stored entry keeps its bytes verbatim in the archive, so
    // tests can find and alter them.
    bool compressed = true;
    // When set, the central directory declares this size in place of the data's.
    std::optional<quint64> declaredSize;
};

// Raw deflate, as a zip entry holds it.
QByteArray deflated(const QByteArray &data)
{
    // Zero-initialising leaves zalloc, zfree and opaque null, so zlib uses its default allocator.
    z_stream stream{};
    // Negative window bits make zlib write no header or trailer, because a zip entry holds bare
    // deflate data.
    EXPECT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the largest possible output, so one deflate call with Z_FINISH always
    // fits and must return Z_STREAM_END.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer from the bound down to the bytes actually produced.
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// An entry whose declared size is a lie is written raw, with the checksum of all its data.
void addEntry(zipFile zip, const ZipEntry &entry, const QByteArray &name)
{
    zip_fileinfo info{};
    // The high 16 bits of external_fa hold the Unix mode, so S_IFLNK | 0777 marks the entry as a
    // link for readers that honour Unix attributes.
    if (entry.symlink)
        info.external_fa = uLong(S_IFLNK | 0777) << 16;
    // In raw mode minizip writes the bytes exactly as given and takes the uncompressed size and
    // CRC from the close call, which lets the declared size differ from the real one.
    const bool raw = entry.declaredSize.has_value();
    // Raw mode does no compressing, so a compressed raw entry is deflated here first.
    const QByteArray data = raw && entry.compressed ? deflated(entry.data) : entry.data;
    // Zip64 fields are needed only when the declared size does not fit 32 bits; 0xfffffffe still
    // fits, so those entries stay plain.
    const bool zip64 = raw && *entry.declaredSize > 0xffffffffu;
    ASSERT_EQ(zipOpenNewFileInZip2_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                      entry.compressed ? Z_DEFLATED : 0, entry.compressed ? Z_DEFAULT_COMPRESSION : 0,
                                      raw, zip64),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, data.constData(), unsigned(data.size())), ZIP_OK);
    if (!raw) {
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
        return;
    }
    // The CRC covers the uncompressed data, so only the declared size is wrong and the extractor's
    // check for too much output is what must catch it.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(entry.data.constData()), uInt(entry.data.size()));
    ASSERT_EQ(zipCloseFileInZipRaw64(zip, *entry.declaredSize, crc), ZIP_OK);
}

// minizip takes names as C strings: a NUL in a name is written as a stand-in
// byte and patched in afterwards.
constexpr char kNulStandIn = '\x7f';

void writeZip(const QString &path, const std::vector<ZipEntry> &entries)
{
    // APPEND_STATUS_CREATE starts a new archive at the path rather than appending to one.
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const ZipEntry &entry : entries)
        addEntry(zip, entry, QByteArray(entry.name).replace('\0', kNulStandIn));
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The name appears in both the local header and the central directory, and QByteArray::replace
    // rewrites every occurrence; both forms have the same length, so no offset or size field
    // moves.
    for (const ZipEntry &entry : entries) {
        if (entry.name.contains('\0'))
            bytes.replace(QByteArray(entry.name).replace('\0', kNulStandIn), entry.name);
    }
    // The patched bytes are as long as the file, so writing from offset 0 overwrites it fully
    // without truncating.
    file.seek(0);
    file.write(bytes);
}

// Names the archive and folders of guide "1234" under the book folder; target() is the pdf folder
// the archive's entries land in.
class FilePathAttrTest : public ::testing::Test {
protected:
    QString book() const { return FilePathAttr::getBookPath(); }
    QString archive() const { return book() + QStringLiteral("/1234.zip"); }
    QString guideFolder() const { return book() + QStringLiteral("/1234"); }
    QString target() const { return guideFolder() + QStringLiteral("/pdf"); }

    // Every file and link under the home folder, relative to it.
    QStringList filesUnderHome() const
    {
        QStringList files;
        // System and Hidden widen the listing beyond regular files, so a stray link or dot file
        // written by an entry would still show up.
        QDirIterator it(home.path(), QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(home.path()).relativeFilePath(it.next()));
        files.sort();
        return files;
    }

    // Each test gets its own home; FilePathAttr's folders are expected to appear under
    // home.path().
    testsupport::TempHome home;
};

TEST_F(FilePathAttrTest, FoldersAreMadeOnDemandUnderApplicationSupport)
{
    const QString doc = FilePathAttr::getDocPath();
    EXPECT_EQ(doc, home.path() + QStringLiteral("/ApplicationSupport"));
    const QString temp = FilePathAttr::getTempPath();
    // A second call must return the same path.
    EXPECT_EQ(FilePathAttr::getTempPath(), temp);
    EXPECT_EQ(temp, doc + QStringLiteral("/temp"));
    EXPECT_EQ(book(), doc + QStringLiteral("/book"));
    EXPECT_EQ(FilePathAttr::getDownLoadList(), doc + QStringLiteral("/catlog/downLoad.plist"));
    // The getters create these folders, so they must already exist here without any explicit
    // mkdir.
    for (const QString &folder : {temp, book(), FilePathAttr::getCatlogPath()})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();

    char mark[16] = {};
    // The document folder must carry this extended attribute with the value "false".
    const ssize_t size = ::getxattr(QFile::encodeName(doc).constData(), "user.xdg.robots.backup", mark, sizeof mark);
    // On failure getxattr returns -1, and QByteArray treats a negative size as NUL-terminated;
    // mark is zeroed, so this yields an empty value and the check fails instead of reading
    // garbage.
    EXPECT_EQ(QByteArray(mark, int(size)), "false");
}

TEST_F(FilePathAttrTest, SizeOfFile)
{
    writeFile(home.path() + QStringLiteral("/five"), "12345");
    EXPECT_EQ(FileOperation::getSizeOfFile(home.path() + QStringLiteral("/five")), 5u);
    // A folder and a missing path both report 0.
    EXPECT_EQ(FileOperation::getSizeOfFile(home.path()), 0u);
    EXPECT_EQ(FileOperation::getSizeOfFile(home.path() + QStringLiteral("/missing")), 0u);
}

TEST_F(FilePathAttrTest, UnpacksAGuideAndKeepsTheArchive)
{
    const QByteArray pdf = QByteArray("%PDF-1.4\n").repeated(5000);
    // The repeated PDF text is deflated, menu.json is stored, and "images/" is a folder entry, so
    // both methods and directory entries are covered.
    writeZip(archive(),
             {{"index.pdf", pdf}, {"menu.json", "[]", false, false}, {"images/", ""}, {"images/cover.jpg", "jpeg"}});

    ASSERT_TRUE(FilePathAttr::unCompressZipFile(QStringLiteral("1234")));
    EXPECT_EQ(readFile(target() + QStringLiteral("/index.pdf")), pdf);
    EXPECT_EQ(readFile(target() + QStringLiteral("/menu.json")), "[]");
    EXPECT_EQ(readFile(target() + QStringLiteral("/images/cover.jpg")), "jpeg");
    EXPECT_TRUE(QFile::exists(archive()));
}

TEST_F(FilePathAttrTest, DoesNothingWithoutArchiveOrWhenAlreadyUnpacked)
{
    // Without an archive, nothing is made, not even the guide folder.
    EXPECT_FALSE(FilePathAttr::unCompressZipFile(QStringLiteral("1234")));
    EXPECT_FALSE(QFileInfo::exists(book() + QStringLiteral("/1234")));

    writeZip(archive(), {{"index.pdf", "new"}});
    // An existing target folder counts as already unpacked, so the archive's newer contents are
    // never written over it.
    writeFile(target() + QStringLiteral("/index.pdf"), "old");
    EXPECT_FALSE(FilePathAttr::unCompressZipFile(QStringLiteral("1234")));
    EXPECT_EQ(readFile(target() + QStringLiteral("/index.pdf")), "old");
    EXPECT_TRUE(QFile::exists(archive()));

    // A guide name that climbs out of the book folder is refused.
    EXPECT_FALSE(FilePathAttr::unCompressZipFile(QStringLiteral("../1234")));
}

// What an unpacking ended half-way left goes, and the guide is unpacked again
// from its archive; unpacked whole or not at all.
TEST_F(FilePathAttrTest, AnUnpackingEndedHalfWayIsDoneAgain)
{
    const QString leftover = guideFolder() + QStringLiteral("/pdf.unpacking");
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged);
        writeFile(leftover + QStringLiteral("/index.pdf"), "%PDF-1.4 cut");
        writeFile(leftover + QStringLiteral("/stale.json"), "[]");
        // The entry is stored, so "whole" sits verbatim in the archive; in the damaged round,
        // upper-casing it breaks the CRC.
        writeZip(archive(), {{"index.pdf", "%PDF-1.4 whole", false, false}});
        if (damaged)
            writeFile(archive(), readFile(archive()).replace("whole", "WHOLE"));

        // In both rounds the leftover folder goes; the target then holds the archive's contents
        // only when the archive is intact, and no file at all otherwise.
        EXPECT_EQ(FilePathAttr::unCompressZipFile(QStringLiteral("1234")), !damaged);
        EXPECT_FALSE(QFileInfo::exists(leftover));
        EXPECT_EQ(readFile(target() + QStringLiteral("/index.pdf")), damaged ? "" : "%PDF-1.4 whole");
        EXPECT_EQ(QDir(target()).entryList(QDir::Files), damaged ? QStringList() : QStringList{"index.pdf"});
    }
}

TEST_F(FilePathAttrTest, HostileEntriesAreSkipped)
{
    // An absolute entry name pointing inside the temporary home, so any write through it would
    // show in filesUnderHome.
    const QByteArray absolute = QFile::encodeName(home.path()) + "/abs";
    writeZip(archive(), {{"../evil", "x"},
                         {"../../../escaped", "x"},
                         {absolute, "x"},
                         {"a/../../b", "x"},
                         {"", "x"},
                         {QByteArray("nul\0name", 8), "x"},
                         {"link", "/etc/passwd", true},
                         {"a/../inside", "kept"},
                         {"index.pdf", "%PDF"}});

    // Hostile entries are skipped rather than failing the whole unpacking; only "a/../inside",
    // which stays inside the target, and index.pdf are written.
    ASSERT_TRUE(FilePathAttr::unCompressZipFile(QStringLiteral("1234")));
    // Listing the whole home proves that no escaped path, absolute path or link landed anywhere,
    // not just that the target folder is clean.
    EXPECT_EQ(filesUnderHome(),
              (QStringList{"ApplicationSupport/book/1234.zip", "ApplicationSupport/book/1234/pdf/index.pdf",
                           "ApplicationSupport/book/1234/pdf/inside"}));
    EXPECT_EQ(readFile(target() + QStringLiteral("/inside")), "kept");
}

TEST_F(FilePathAttrTest, FailedUnpackingLeavesNoHalfGuide)
{
    const QByteArray payload = QByteArray("page ").repeated(4000);
    struct Damage {
        const char *name;
        std::function<QByteArray(QByteArray)> apply;
    };
    const std::vector<Damage> damages = {
        {"not an archive", [](QByteArray) { return QByteArray("this is no zip file"); }},
        {"cut short", [](QByteArray zip) { return zip.left(zip.size() / 2); }},
        {"changed data", [&](QByteArray zip) { return zip.replace(payload.left(64), QByteArray(64, 'X')); }},
    };
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.name);
        writeZip(archive(), {{"menu.json", "[]"}, {"index.pdf", payload, false, false}});
        const QByteArray good = readFile(archive());
        writeFile(archive(), damage.apply(good));

        // Each failure must remove the guide folder it made and keep the archive.
        EXPECT_FALSE(FilePathAttr::unCompressZipFile(QStringLiteral("1234")));
        EXPECT_FALSE(QFileInfo::exists(guideFolder()));
        EXPECT_TRUE(QFile::exists(archive()));

        // Restoring the good archive must unpack, showing the failure left nothing behind that
        // blocks a retry.
        writeFile(archive(), good);
        EXPECT_TRUE(FilePathAttr::unCompressZipFile(QStringLiteral("1234")));
        // Cleared so the next damage starts without a target folder, which would otherwise count
        // as already unpacked.
        QDir(guideFolder()).removeRecursively();
    }
}

TEST_F(FilePathAttrTest, FailedUnpackingKeepsAGuideFolderItDidNotMake)
{
    writeFile(guideFolder() + QStringLiteral("/cover.jpg"), "jpeg");
    writeZip(archive(), {{"index.pdf", "first"}, {"index.pdf", "second"}});

    EXPECT_FALSE(FilePathAttr::unCompressZipFile(QStringLiteral("1234")));
    // The duplicate names fail the unpacking, yet a guide folder that existed beforehand and its
    // contents stay; no pdf folder is left in it.
    EXPECT_EQ(QDir(guideFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"cover.jpg"});
}

// Refused archives are refused from their central directory, before any entry is written.
TEST_F(FilePathAttrTest, RefusedArchivesWriteNothing)
{
    const QByteArray payload = QByteArray("page ").repeated(400);
    struct Case {
        const char *name;
        std::vector<ZipEntry> entries;
        // The default of 1 MiB is far above these archives, so only the named defect refuses them.
        quint64 maxBytes = 1u << 20;
    };
    const std::vector<Case> cases = {
        {"repeated name", {{"index.pdf", "first"}, {"menu.json", "[]"}, {"index.pdf", "second"}}},
        {"repeated path", {{"index.pdf", "first"}, {"a/../index.pdf", "second"}}},
        {"repeated folder", {{"images/", ""}, {"images/", ""}}},
        {"more than the limit", {{"menu.json", "[]"}, {"index.pdf", payload}}, quint64(payload.size()) + 1},
        {"stored entry longer than declared", {{"menu.json", "[]"}, {"index.pdf", payload, false, false, 100}}},
    };
    const QString out = home.path() + QStringLiteral("/out");
    for (const Case &refused : cases) {
        SCOPED_TRACE(refused.name);
        writeZip(archive(), refused.entries);
        ASSERT_TRUE(QDir().mkpath(out));
        EXPECT_FALSE(ZipExtractor::extractAll(archive(), out, refused.maxBytes));
        // Even menu.json, which comes first and is itself fine, must not be written.
        EXPECT_TRUE(QDir(out).isEmpty());
    }

    writeZip(archive(), {{"menu.json", "[]"}, {"index.pdf", payload}});
    // With a limit of 2002, which equals the total, the archive is accepted, so the limit is
    // inclusive.
    EXPECT_TRUE(ZipExtractor::extractAll(archive(), out, quint64(payload.size()) + 2));
}

TEST_F(FilePathAttrTest, AnEntryMustYieldExactlyWhatItDeclares)
{
    const QString out = home.path() + QStringLiteral("/out");
    QDir().mkpath(out);
    const QByteArray data = QByteArray("page ").repeated(4000);
    const struct {
        quint64 declared;
        qsizetype logged; // lines saying the entry yields more
    } rows[] = {{100, 1}, {quint64(data.size()) + 100, 0}};
    for (const auto &[declared, logged] : rows) {
        SCOPED_TRACE(declared);
        writeZip(archive(), {{"index.pdf", data, false, true, declared}});
        testsupport::LogCapture log;

        EXPECT_FALSE(ZipExtractor::extractAll(archive(), out, 1u << 20));
        // Whatever was written stops at the declared size; a missing file reports 0 and also
        // passes.
        EXPECT_LE(QFileInfo(out + QStringLiteral("/index.pdf")).size(), qint64(declared));
        // LogCapture is made per row, so the count covers only this extraction.
        EXPECT_EQ(log.countContaining(QStringLiteral("yields more than it declares")), logged);
    }
}

// Entries that each declare nearly 4 GiB (the most this minizip reads back)
// and together more than the book folder's free space.
std::vector<ZipEntry> entriesPastTheFreeSpace(const QString &folder)
{
    constexpr quint64 kDeclared = 0xfffffffeu;
    std::vector<ZipEntry> entries;
    // Makes free/kDeclared + 1 entries, so their declared total always exceeds the free space;
    // with 10 GiB free, 10737418240 / 4294967294 = 2 gives three entries, declaring about 12 GiB.
    for (quint64 i = 0; i <= quint64(QStorageInfo(folder).bytesAvailable()) / kDeclared; ++i)
        entries.push_back({"part" + QByteArray::number(i), "page", false, true, kDeclared});
    return entries;
}

TEST_F(FilePathAttrTest, UnpackingIsBoundByTheLimitAndTheFreeSpace)
{
    const QByteArray payload = QByteArray("page ").repeated(400);
    struct Case {
        const char *name;
        QByteArray limit;
        std::vector<ZipEntry> entries;
        bool unpacked;
    };
    const std::vector<Case> cases = {
        {"at the limit", "2002", {{"menu.json", "[]"}, {"index.pdf", payload}}, true},
        {"past the limit", "2001", {{"menu.json", "[]"}, {"index.pdf", payload}}, false},
        {"past the free space", "18446744073709551615", entriesPastTheFreeSpace(book()), false},
        {"an unreadable limit gives the default's", "lots", {{"menu.json", "[]"}}, true},
    };
    for (const Case &bound : cases) {
        SCOPED_TRACE(bound.name);
        // The value is a string, so parsing it is left to the code under test.
        const testsupport::ScopedSetting limit("UNPACK_LIMIT_BYTES", bound.limit);
        writeZip(archive(), bound.entries);
        EXPECT_EQ(FilePathAttr::unCompressZipFile(QStringLiteral("1234")), bound.unpacked);
        EXPECT_EQ(QFileInfo::exists(guideFolder()), bound.unpacked);
        // Removed so that the next case does not see the guide as already unpacked.
        QDir(guideFolder()).removeRecursively();
    }
}

} // namespace
