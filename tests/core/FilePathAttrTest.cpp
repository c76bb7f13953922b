#include "core/FileOperation.h"
#include "core/FilePathAttr.h"

#include "support/Files.h"
#include "support/TempHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <minizip/zip.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <vector>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

struct ZipEntry {
    QByteArray name;
    QByteArray data;
    bool symlink = false;
    bool compressed = true;
};

// minizip takes names as C strings: a NUL in a name is written as a stand-in
// byte and patched in afterwards.
constexpr char kNulStandIn = '\x7f';

void writeZip(const QString &path, const std::vector<ZipEntry> &entries)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const ZipEntry &entry : entries) {
        zip_fileinfo info{};
        if (entry.symlink)
            info.external_fa = uLong(S_IFLNK | 0777) << 16;
        QByteArray name = entry.name;
        name.replace('\0', kNulStandIn);
        const int method = entry.compressed ? Z_DEFLATED : 0;
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                        entry.compressed ? Z_DEFAULT_COMPRESSION : 0, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, entry.data.constData(), unsigned(entry.data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    for (const ZipEntry &entry : entries) {
        if (entry.name.contains('\0'))
            bytes.replace(QByteArray(entry.name).replace('\0', kNulStandIn), entry.name);
    }
    file.seek(0);
    file.write(bytes);
}

class FilePathAttrTest : public ::testing::Test {
protected:
    QString book() const { return FilePathAttr::getBookPath(); }
    QString archive() const { return book() + QStringLiteral("/1234.zip"); }
    QString target() const { return book() + QStringLiteral("/1234/pdf"); }

    // Every file and link under the home folder, relative to it.
    QStringList filesUnderHome() const
    {
        QStringList files;
        QDirIterator it(home.path(), QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(home.path()).relativeFilePath(it.next()));
        files.sort();
        return files;
    }

    testsupport::TempHome home;
};

TEST_F(FilePathAttrTest, FoldersAreMadeOnDemandUnderApplicationSupport)
{
    const QString doc = FilePathAttr::getDocPath();
    EXPECT_EQ(doc, home.path() + QStringLiteral("/ApplicationSupport"));
    const QString temp = FilePathAttr::getTempPath();
    EXPECT_EQ(FilePathAttr::getTempPath(), temp);
    EXPECT_EQ(temp, doc + QStringLiteral("/temp"));
    EXPECT_EQ(book(), doc + QStringLiteral("/book"));
    EXPECT_EQ(FilePathAttr::getDownLoadList(), doc + QStringLiteral("/catlog/downLoad.plist"));
    for (const QString &folder : {temp, book(), FilePathAttr::getCatlogPath()})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();

    char mark[16] = {};
    const ssize_t size = ::getxattr(QFile::encodeName(doc).constData(), "user.xdg.robots.backup", mark, sizeof mark);
    EXPECT_EQ(QByteArray(mark, int(size)), "false");
}

TEST_F(FilePathAttrTest, SizeOfFile)
{
    writeFile(home.path() + QStringLiteral("/five"), "12345");
    EXPECT_EQ(FileOperation::getSizeOfFile(home.path() + QStringLiteral("/five")), 5u);
    EXPECT_EQ(FileOperation::getSizeOfFile(home.path()), 0u);
    EXPECT_EQ(FileOperation::getSizeOfFile(home.path() + QStringLiteral("/missing")), 0u);
}

TEST_F(FilePathAttrTest, UnpacksAGuideAndKeepsTheArchive)
{
    const QByteArray pdf = QByteArray("%PDF-1.4\n").repeated(5000);
    writeZip(archive(), {{"index.pdf", pdf},
                         {"menu.json", "[]", false, false},
                         {"images/", ""},
                         {"images/cover.jpg", "jpeg"}});

    ASSERT_TRUE(FilePathAttr::unCompressZipFile(QStringLiteral("1234")));
    EXPECT_EQ(readFile(target() + QStringLiteral("/index.pdf")), pdf);
    EXPECT_EQ(readFile(target() + QStringLiteral("/menu.json")), "[]");
    EXPECT_EQ(readFile(target() + QStringLiteral("/images/cover.jpg")), "jpeg");
    EXPECT_TRUE(QFile::exists(archive()));
}

TEST_F(FilePathAttrTest, DoesNothingWithoutArchiveOrWhenAlreadyUnpacked)
{
    EXPECT_FALSE(FilePathAttr::unCompressZipFile(QStringLiteral("1234")));
    EXPECT_FALSE(QFileInfo::exists(book() + QStringLiteral("/1234")));

    writeZip(archive(), {{"index.pdf", "new"}});
    writeFile(target() + QStringLiteral("/index.pdf"), "old");
    EXPECT_FALSE(FilePathAttr::unCompressZipFile(QStringLiteral("1234")));
    EXPECT_EQ(readFile(target() + QStringLiteral("/index.pdf")), "old");
    EXPECT_TRUE(QFile::exists(archive()));

    EXPECT_FALSE(FilePathAttr::unCompressZipFile(QStringLiteral("../1234")));
}

TEST_F(FilePathAttrTest, HostileEntriesAreSkipped)
{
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

    ASSERT_TRUE(FilePathAttr::unCompressZipFile(QStringLiteral("1234")));
    EXPECT_EQ(filesUnderHome(), (QStringList{"ApplicationSupport/book/1234.zip",
                                             "ApplicationSupport/book/1234/pdf/index.pdf",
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

        EXPECT_FALSE(FilePathAttr::unCompressZipFile(QStringLiteral("1234")));
        EXPECT_FALSE(QFileInfo::exists(target()));
        EXPECT_TRUE(QFile::exists(archive()));

        writeFile(archive(), good);
        EXPECT_TRUE(FilePathAttr::unCompressZipFile(QStringLiteral("1234")));
        QDir(book() + QStringLiteral("/1234")).removeRecursively();
    }
}

} // namespace
