#include "ReaderFixtures.h"
#include "ReaderTestSupport.h"
#include "reader/document.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using readerfixtures::Guide;

// The engine record calls run here on a context of the test's own.
class DocumentEngineTest : public ::testing::Test {
protected:
    DocumentEngineTest()
        : ctx_(fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT))
    {
        fz_register_document_handlers(ctx_);
    }
    ~DocumentEngineTest() override { fz_drop_context(ctx_); }

    document *open(const QString &path) { return doc_open(ctx_, path.toUtf8().constData()); }

    fz_context *ctx_;
    readertest::GuideFolder files_;
};

enum class Kind { None, Pdf, Cbz };

Kind kindOf(const document *doc)
{
    if (!doc)
        return Kind::None;
    EXPECT_FALSE(doc->xps_doc);
    EXPECT_TRUE(!doc->pdf_doc != !doc->cbz_doc);
    return doc->pdf_doc ? Kind::Pdf : Kind::Cbz;
}

TEST_F(DocumentEngineTest, ChoosesTheKindBySearchingTheWholePath)
{
    QDir(files_.path("")).mkpath("x.pdf.d");
    QFile::copy(files_.path("guide.pdf"), files_.path("GUIDE.PDF"));
    QFile::copy(files_.path("guide.pdf"), files_.path("x.pdf.d/pack.cbz"));
    QFile::copy(files_.path("pack.zip"), files_.path("pack.cbz"));
    QFile::copy(files_.path("guide.pdf"), files_.path("notes.txt"));
    const struct {
        const char *name;
        Kind kind;
    } cases[] = {
        {"guide.pdf", Kind::Pdf},
        {"GUIDE.PDF", Kind::Pdf},
        {"pack.zip", Kind::Cbz},
        {"pack.cbz", Kind::Cbz},
        // The PDF test comes first and looks at the folders too.
        {"x.pdf.d/pack.cbz", Kind::Pdf},
        // A PDF by content, but the name settles the kind.
        {"notes.txt", Kind::None},
        {"damaged.pdf", Kind::None},
        {"absent.pdf", Kind::None},
    };
    for (const auto &c : cases) {
        document *doc = open(files_.path(c.name));
        EXPECT_EQ(kindOf(doc), c.kind) << c.name;
        if (doc) {
            EXPECT_EQ(doc->cached_page_number, -1) << c.name;
            EXPECT_EQ(doc_page_count(doc), c.kind == Kind::Pdf ? Guide::pageCount : 2) << c.name;
            doc_close(doc);
        }
    }
}

TEST_F(DocumentEngineTest, MeasuresEachPageInPoints)
{
    document *pdf = open(files_.path("guide.pdf"));
    ASSERT_TRUE(pdf);
    for (int i = 0; i < Guide::pageCount; ++i) {
        float w = 0, h = 0;
        doc_page_size(pdf, i, &w, &h);
        EXPECT_EQ(QSizeF(w, h), Guide::pageSize(i)) << i;
        EXPECT_EQ(pdf->cached_page_number, i);
    }
    doc_close(pdf);

    // Comic pages are images at 96 pixels an inch.
    document *cbz = open(files_.path("pack.zip"));
    ASSERT_TRUE(cbz);
    float w = 0, h = 0;
    doc_page_size(cbz, 1, &w, &h);
    EXPECT_EQ(QSizeF(w, h), QSizeF(225, 150));
    EXPECT_EQ(doc_is_locked(cbz), 0);
    EXPECT_EQ(doc_unlock(cbz, "anything"), 1);
    doc_close(cbz);
}

TEST_F(DocumentEngineTest, CountsThePagesTheTreeHoldsNotThoseItClaims)
{
    using readerfixtures::Overstated;
    document *doc = open(files_.path("overstated.pdf"));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc_page_count(doc), Overstated::pageCount);
    // The pages below the branch that overstates its count are found by number.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(doc_select_page(doc, i), 1) << i;
        float w = 0, h = 0;
        doc_page_size(doc, i, &w, &h);
        EXPECT_EQ(QSizeF(w, h), Overstated::pageSize(i)) << i;
    }
    // The lost page and the claimed ones past the tree fail to load, again
    // when asked twice; they measure an inch and draw nothing.
    for (int number : {Overstated::lostPage - 1, Overstated::lostPage - 1, 10, Overstated::claimedCount - 1}) {
        EXPECT_EQ(doc_select_page(doc, number), 0) << number;
        float w = 0, h = 0;
        doc_page_size(doc, number, &w, &h);
        EXPECT_EQ(QSizeF(w, h), QSizeF(72, 72)) << number;
    }
    fz_pixmap *pix = fz_new_pixmap_with_bbox(ctx_, fz_device_rgb(ctx_), fz_make_irect(0, 0, 20, 20), nullptr, 1);
    fz_clear_pixmap_with_value(ctx_, pix, 255);
    fz_device *dev = fz_new_draw_device(ctx_, fz_identity, pix);
    doc_render_page(doc, Overstated::lostPage - 1, dev, fz_identity, nullptr);
    fz_close_device(ctx_, dev);
    fz_drop_device(ctx_, dev);
    const unsigned char *samples = fz_pixmap_samples(ctx_, pix);
    const int bytes = fz_pixmap_stride(ctx_, pix) * fz_pixmap_height(ctx_, pix);
    EXPECT_TRUE(std::all_of(samples, samples + bytes, [](unsigned char b) { return b == 255; }));
    fz_drop_pixmap(ctx_, pix);
    doc_close(doc);
}

TEST_F(DocumentEngineTest, ALockedPdfOpensAndUnlocksOnlyWithItsPassword)
{
    document *doc = open(files_.path("1234.pdf"));
    ASSERT_TRUE(doc);
    EXPECT_NE(doc_is_locked(doc), 0);
    EXPECT_EQ(doc_unlock(doc, "wrong"), 0);
    EXPECT_NE(doc_is_locked(doc), 0);
    EXPECT_NE(doc_unlock(doc, readertest::GuideFolder::password), 0);
    float w = 0, h = 0;
    doc_page_size(doc, 1, &w, &h);
    EXPECT_EQ(QSizeF(w, h), Guide::pageSize(1));
    doc_close(doc);
}

} // namespace

// A page drawn again and again is drawn from its record from the third draw
// on, through whatever transform is asked (a tile of a zoom), exactly as it
// was drawn at first; loading another page drops the record.
TEST_F(DocumentEngineTest, APageDrawnAgainLooksTheSameFromItsRecord)
{
    document *doc = open(files_.path("guide.pdf"));
    ASSERT_TRUE(doc);
    const auto draw = [&](int number, fz_matrix ctm) {
        fz_pixmap *pix = fz_new_pixmap_with_bbox(ctx_, fz_device_rgb(ctx_), fz_make_irect(0, 0, 120, 160), nullptr, 1);
        fz_clear_pixmap_with_value(ctx_, pix, 255);
        fz_device *dev = fz_new_draw_device(ctx_, fz_identity, pix);
        doc_render_page(doc, number, dev, ctm, nullptr);
        fz_close_device(ctx_, dev);
        fz_drop_device(ctx_, dev);
        const auto *samples = reinterpret_cast<const char *>(fz_pixmap_samples(ctx_, pix));
        QByteArray bytes(samples, fz_pixmap_stride(ctx_, pix) * fz_pixmap_height(ctx_, pix));
        fz_drop_pixmap(ctx_, pix);
        return bytes;
    };
    const fz_matrix whole = fz_scale(0.2f, 0.2f);
    const fz_matrix tile = fz_concat(fz_scale(0.6f, 0.6f), fz_translate(-80, -120));
    const QByteArray first = draw(0, whole), firstTile = draw(0, tile);
    EXPECT_FALSE(doc->cached_page_list);
    EXPECT_EQ(draw(0, whole), first);
    ASSERT_TRUE(doc->cached_page_list);
    EXPECT_EQ(draw(0, tile), firstTile);
    EXPECT_NE(first, firstTile);

    const QByteArray other = draw(1, whole);
    EXPECT_FALSE(doc->cached_page_list);
    EXPECT_NE(other, first);
    doc_close(doc);
}
