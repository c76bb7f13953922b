#include "platform/net/ImageCache.h"
#include "platform/foundation/Clock.h"
#include "platform/net/DiskCache.h"
#include "platform/net/PictureLoader.h"
#include "platform/ui/Button.h"
#include "support/BusyPool.h"
#include "support/EventLoopWait.h"
#include "support/Files.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/LogCapture.h"
#include "support/NetworkIdle.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::net::ImageCache;
using platform::net::PictureLoader;
using testsupport::Fault;
using testsupport::LocalGuideServer;

namespace {

class ImageCacheTest : public ::testing::Test {
protected:
    // A 20 x 10 picture of one colour, served at /files/test/name.
    QString servePicture(const QString &name, Qt::GlobalColor colour)
    {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(colour);
        QDir().mkpath(server.contentDir() + "/files/test");
        EXPECT_TRUE(image.save(server.contentDir() + "/files/test/" + name, "PNG"));
        return server.baseUrl() + "/files/test/" + name;
    }
    static bool waitFor(const std::function<bool()> &done)
    {
        return QTest::qWaitFor(done, testsupport::kHangDeadlineMs);
    }

    testsupport::TempHome home;
    LocalGuideServer server;
    QObject context;
};

QRgb centreOf(const QLabel &label)
{
    const QImage image = label.pixmap().toImage();
    return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
}

} // namespace

// Each row that shows a picture asks for it as it comes into sight: an address
// that is refused fails every time but is logged once.
TEST_F(ImageCacheTest, ARefusedPictureFailsForEveryRowAndIsLoggedOnce)
{
    testsupport::LogCapture log;
    ImageCache cache;
    int failures = 0;
    for (const QString &address : {QStringLiteral("javascript:row()"), QStringLiteral("//host/x.png")}) {
        for (int row = 0; row < 400; ++row) {
            const int before = failures;
            cache.fetch(address, &context, {}, [&] { ++failures; });
            // The refusal comes on the next turn of the event loop.
            for (int turn = 0; turn < 100 && failures == before; ++turn)
                QCoreApplication::processEvents();
            ASSERT_EQ(failures, before + 1);
        }
    }
    EXPECT_EQ(log.countContaining(QStringLiteral("picture: refused an address of scheme \"javascript\"")), 1);
    EXPECT_EQ(log.countContaining(QStringLiteral("picture: refused an address of scheme \"no scheme\"")), 1);
    EXPECT_EQ(log.countContaining(QStringLiteral("refused")), 2) << "nothing else refuses them again";
}

TEST_F(ImageCacheTest, FetchedImageIsFoundInMemoryAndAfterARestartOnDisk)
{
    const QString url = servePicture("red.png", Qt::red);
    ImageCache cache;
    QImage fetched;
    cache.fetch(url, &context, [&fetched](const QImage &image) { fetched = image; });
    ASSERT_TRUE(waitFor([&fetched] { return !fetched.isNull(); }));
    EXPECT_EQ(fetched.size(), QSize(20, 10));
    server.stop();

    ImageCache restarted;
    EXPECT_TRUE(restarted.contains(url));
    EXPECT_EQ(restarted.imageFromKey(url).pixel(0, 0), QColor(Qt::red).rgb()) << "read from disk";

    platform::net::DiskCache::waitForWrites(); // on the disk, to be removed there
    ASSERT_TRUE(QDir(home.path() + "/Caches/images").removeRecursively());
    EXPECT_FALSE(ImageCache().contains(url));
    EXPECT_EQ(cache.imageFromKey(url).size(), QSize(20, 10)) << "still held in memory";
}

// The lifetime runs on the project clock, in memory and on disk alike.
TEST_F(ImageCacheTest, AnImageKeptLongerThanItsLifetimeIsLoadedAgain)
{
    using platform::foundation::Clock;
    Clock::useManual(1'700'000'000'000);
    const QString url = servePicture("green.png", Qt::green);
    const QString path = QStringLiteral("/files/test/green.png");
    ImageCache cache;
    int fetched = 0;
    const auto fetch = [&] {
        const int before = fetched;
        cache.fetch(
            url, &context, [&fetched](const QImage &) { ++fetched; }, {}, 100);
        return waitFor([&] { return fetched == before + 1; });
    };
    ASSERT_TRUE(fetch());
    Clock::advance(99'000);
    ASSERT_TRUE(fetch());
    EXPECT_TRUE(ImageCache().contains(url));
    EXPECT_EQ(server.requestsTo(path).size(), 1u);

    Clock::advance(1'000);
    ASSERT_TRUE(fetch());
    EXPECT_EQ(server.requestsTo(path).size(), 2u);
    ASSERT_TRUE(fetch());
    EXPECT_EQ(server.requestsTo(path).size(), 2u) << "kept again from the new load";
}

TEST_F(ImageCacheTest, AnswerThatIsNoImageFailsAndIsNotKept)
{
    const QString url = server.baseUrl() + "/files/test/page.png";
    server.setAnswer("/files/test/page.png", 200, "<html></html>", "text/html");
    ImageCache cache;
    bool failed = false;
    cache.fetch(
        url, &context, [](const QImage &) { ADD_FAILURE() << "no image expected"; }, [&failed] { failed = true; });
    ASSERT_TRUE(waitFor([&failed] { return failed; }));
    EXPECT_FALSE(cache.contains(url));
}

TEST_F(ImageCacheTest, ViewShowsPlaceholderThenOnlyTheImageOfItsLastAddress)
{
    const QString slow = servePicture("slow.png", Qt::red);
    const QString fast = servePicture("fast.png", Qt::blue);
    server.setFault("/files/test/slow.png", Fault::Stall);
    QPixmap placeholder(4, 4);
    placeholder.fill(Qt::green);
    QLabel label;
    QLabel other; // still showing the first address when it comes

    ImageCache::setImage(&label, slow, placeholder);
    ImageCache::setImage(&other, slow, placeholder);
    EXPECT_EQ(centreOf(label), QColor(Qt::green).rgb());
    ImageCache::setImage(&label, fast, placeholder);
    ASSERT_TRUE(waitFor([&label] { return centreOf(label) == QColor(Qt::blue).rgb(); }));

    // The first address arriving late must not replace the second one's image.
    server.setFault("/files/test/slow.png", Fault::None);
    ASSERT_TRUE(waitFor([&other] { return centreOf(other) == QColor(Qt::red).rgb(); }));
    EXPECT_EQ(centreOf(label), QColor(Qt::blue).rgb());
}

TEST_F(ImageCacheTest, ButtonShowsThePlaceholderThenTheImageFittedIntoIt)
{
    const QString url = servePicture("wide.png", Qt::red);
    QPixmap placeholder(4, 4);
    placeholder.fill(Qt::green);
    platform::ui::Button button;
    button.resize(40, 40);

    ImageCache::setImage(&button, url, placeholder);
    EXPECT_EQ(button.image().size(), QSize(40, 40)) << "the placeholder fills the button";
    ASSERT_TRUE(waitFor([&button] { return button.image().toImage().pixel(0, 0) == QColor(Qt::red).rgb(); }));
    EXPECT_EQ(button.image().size(), QSize(40, 20)) << "20 x 10 fitted into 40 x 40";
}

TEST_F(ImageCacheTest, AScalingLabelOfHalfThePicturesSizeGetsItHalvedToBlockMeans)
{
    // Two 2 x 2 blocks: a black and white chequer, and one colour.
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(qRgb(20, 30, 40));
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(1, 0, qRgb(255, 255, 255));
    picture.setPixel(0, 1, qRgb(255, 255, 255));
    picture.setPixel(1, 1, qRgb(0, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    const QString url = QStringLiteral("http://127.0.0.1:9/halved.png");
    platform::net::DiskCache(QStringLiteral("images")).write(url, png);

    const struct {
        bool scales;
        QSize size;
    } rows[] = {{true, {2, 1}}, {false, {4, 2}}};
    for (const auto &row : rows) {
        QLabel label;
        label.resize(2, 1);
        label.setScaledContents(row.scales);
        ImageCache::setImage(&label, url);
        ASSERT_TRUE(testsupport::waitFor([&label] { return !label.pixmap().isNull(); }));
        const QImage shown = label.pixmap().toImage();
        ASSERT_EQ(shown.size(), row.size) << row.scales;
        if (row.scales) {
            EXPECT_NEAR(qRed(shown.pixel(0, 0)), 128, 1) << "black and white make grey";
            EXPECT_EQ(shown.pixel(1, 0), qRgb(20, 30, 40));
        }
    }
}

// Fifty views of one address cost one load; each caller still present hears
// the answer, one that went away meanwhile is dropped.
TEST_F(ImageCacheTest, OneLoadServesEveryCallerOfAnAddress)
{
    const QString url = servePicture("shared.png", Qt::red);
    const QString path = QStringLiteral("/files/test/shared.png");
    server.setFault(path, Fault::Stall);
    ImageCache cache;
    std::vector<std::unique_ptr<QObject>> contexts;
    int answered = 0;
    for (int i = 0; i < 50; ++i) {
        contexts.push_back(std::make_unique<QObject>());
        cache.fetch(
            url, contexts.back().get(),
            [&answered](const QImage &image) {
                EXPECT_EQ(image.size(), QSize(20, 10));
                ++answered;
            },
            [] { ADD_FAILURE() << "no failure expected"; });
    }
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(path).size() == 1; }));
    contexts[0].reset();
    contexts[49].reset();
    server.setFault(path, Fault::None);
    ASSERT_TRUE(waitFor([&answered] { return answered == 48; }));
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(answered, 48);
    EXPECT_EQ(server.requestsTo(path).size(), 1u);
}

// A picture is read up to IMAGE_MAX_BYTES; past that the view keeps its placeholder.
TEST_F(ImageCacheTest, APictureLongerThanTheBoundIsNotRead)
{
    const QString url = servePicture("big.png", Qt::red);
    const qint64 size = testsupport::readFile(server.contentDir() + "/files/test/big.png").size();
    QPixmap placeholder(4, 4);
    placeholder.fill(Qt::green);
    const struct {
        qint64 bound;
        Qt::GlobalColor shown;
    } rows[] = {{size - 1, Qt::green}, {size, Qt::red}};
    for (const auto &[bound, shown] : rows) {
        SCOPED_TRACE(bound);
        testsupport::ScopedSetting maxBytes{"IMAGE_MAX_BYTES", QByteArray::number(bound)};
        testsupport::LogCapture log;
        QLabel label;
        ImageCache::setImage(&label, url, placeholder);
        ASSERT_TRUE(testsupport::waitForNetworkIdle());
        EXPECT_EQ(centreOf(label), QColor(shown).rgb());
        EXPECT_EQ(ImageCache::shared().contains(url), shown == Qt::red);
        EXPECT_EQ(log.countContaining(QStringLiteral("picture longer than")), shown == Qt::green ? 1 : 0);
    }
}

// A load that fails leaves the kept picture in place and serves it, in memory
// or on disk, however old it is.
TEST_F(ImageCacheTest, AnImagePastItsLifetimeServesWhenItsLoadFails)
{
    using platform::foundation::Clock;
    Clock::useManual(1'700'000'000'000);
    const QString url = servePicture("old.png", Qt::red);
    const QString path = QStringLiteral("/files/test/old.png");
    const auto fetchColour = [&](ImageCache &cache) {
        QRgb colour = 0;
        bool ended = false;
        cache.fetch(
            url, &context, [&](const QImage &image) { colour = image.pixel(0, 0), ended = true; },
            [&] { ended = true; }, 100);
        EXPECT_TRUE(waitFor([&ended] { return ended; }));
        return colour;
    };
    ImageCache cache;
    ASSERT_EQ(fetchColour(cache), QColor(Qt::red).rgb());
    Clock::advance(100'000);
    for (const Fault fault : {Fault::Error500, Fault::Html}) {
        server.setFault(path, fault);
        EXPECT_EQ(fetchColour(cache), QColor(Qt::red).rgb());
    }
    EXPECT_EQ(server.requestsTo(path).size(), 3u) << "each time loaded again";
    server.stop();
    ImageCache restarted;
    EXPECT_EQ(fetchColour(restarted), QColor(Qt::red).rgb()) << "from disk, the server unreachable";
}

// A camera photo (4032 x 3024) is shown: decoded whole to the largest a
// screen draws, or to a view's box, and kept for both.
TEST_F(ImageCacheTest, ACameraPhotoIsDecodedToTheBoxItIsDrawnIn)
{
    QImage photo(4032, 3024, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QDir().mkpath(server.contentDir() + "/files/test");
    ASSERT_TRUE(photo.save(server.contentDir() + "/files/test/photo.jpg", "JPG"));
    const QString url = server.baseUrl() + "/files/test/photo.jpg";
    testsupport::LogCapture log;
    ImageCache cache;
    QSize whole;
    QSize fitted;
    cache.fetch(url, &context, [&whole](const QImage &image) { whole = image.size(); });
    cache.fetchFitted(url, {150, 150}, &context, [&fitted](const QImage &image) { fitted = image.size(); });
    ASSERT_TRUE(waitFor([&] { return whole.isValid() && fitted.isValid(); }));
    EXPECT_EQ(whole, QSize(2048, 1536));
    EXPECT_EQ(fitted, QSize(150, 112));
    EXPECT_TRUE(cache.contains(url));
    EXPECT_EQ(log.countContaining(QStringLiteral("picture")), 0);
}

// A few bytes declaring 40,000 pixels a side, which would take seconds and
// gigabytes to read even scaled, whether it comes over the network or was
// kept on disk: it is refused by its header's size, undecoded, logged once
// per address, and the view keeps its placeholder.
TEST_F(ImageCacheTest, APictureDeclaringMorePixelsThanAnyPhotoKeepsThePlaceholder)
{
    const QByteArray bomb = testsupport::jpegDeclaring({40000, 40000});
    testsupport::writeFile(server.contentDir() + "/files/test/bomb.jpg", bomb);
    const QString served = server.baseUrl() + "/files/test/bomb.jpg";
    const QString kept = QStringLiteral("http://127.0.0.1:9/bomb.jpg");
    platform::net::DiskCache(QStringLiteral("images")).write(kept, bomb);
    QPixmap placeholder(4, 4);
    placeholder.fill(Qt::green);
    testsupport::LogCapture log;
    for (const QString &url : {served, kept}) {
        SCOPED_TRACE(url.toStdString());
        for (const ImageCache::Decode decode : {ImageCache::Decode::Whole, ImageCache::Decode::ToFitView}) {
            QLabel label;
            label.resize(150, 150);
            ImageCache::setImage(&label, url, placeholder, decode);
            ASSERT_TRUE(testsupport::waitForNetworkIdle());
            EXPECT_EQ(centreOf(label), QColor(Qt::green).rgb());
        }
    }
    EXPECT_FALSE(ImageCache::shared().contains(served)) << "not kept";
    EXPECT_EQ(log.countContaining(QStringLiteral("picture: refused one declaring 40000 x 40000 pixels")), 2);

    // Shown again, as a list's rows are: not loaded again.
    QLabel again;
    ImageCache::setImage(&again, served, placeholder);
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(centreOf(again), QColor(Qt::green).rgb());
    EXPECT_EQ(server.requestsTo(QStringLiteral("/files/test/bomb.jpg")).size(), 1u);
}

// Rows flicked past leave their pictures queued for the decoding thread; by
// their turn no one waits for them (the rows are gone, or show other
// addresses), so they are neither decoded nor kept, and the pictures still
// in sight come sooner.
TEST_F(ImageCacheTest, APictureWhoseViewsHaveAllGoneIsNotDecoded)
{
    QPixmap placeholder(4, 4);
    placeholder.fill(Qt::green);
    QStringList flicked;
    std::vector<std::unique_ptr<QLabel>> rows;
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("flicked%1.png").arg(i);
        flicked << servePicture(name, Qt::blue);
        server.setFault("/files/test/" + name, Fault::Stall);
        rows.push_back(std::make_unique<QLabel>());
        ImageCache::setImage(rows.back().get(), flicked.last(), placeholder);
    }
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 5; }));

    // A picture in sight holds the decoding thread while the flicked ones come in.
    testsupport::BusyPool pool(platform::net::PictureLoader::decoders());
    const QString kept = QStringLiteral("http://127.0.0.1:9/in-sight.png");
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    platform::net::DiskCache(QStringLiteral("images")).write(kept, testsupport::pngBytes(red));
    QLabel shown;
    ImageCache::setImage(&shown, kept, placeholder);
    for (int i = 0; i < 5; ++i)
        server.setFault(QStringLiteral("/files/test/flicked%1.png").arg(i), Fault::None);
    ASSERT_TRUE(waitFor([] { return PictureLoader::decodingCount() == 6; }));
    for (size_t row = 0; row < rows.size(); ++row) {
        if (row % 2)
            ImageCache::setImage(rows[row].get(), QString(), placeholder);
        else
            rows[row].reset();
    }

    pool.release();
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(centreOf(shown), QColor(Qt::red).rgb());
    platform::net::DiskCache::waitForWrites();
    for (const QString &url : flicked)
        EXPECT_FALSE(ImageCache::shared().contains(url)) << url.toStdString() << " was decoded";
}

// Pictures are read from disk and decoded on the decoding thread: with that
// thread held, the main thread goes on with the placeholders shown.
TEST_F(ImageCacheTest, PicturesAreReadAndDecodedOffTheMainThread)
{
    const QString served = servePicture("served.png", Qt::red);
    const QString kept = QStringLiteral("http://127.0.0.1:9/kept.png");
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    platform::net::DiskCache(QStringLiteral("images")).write(kept, testsupport::pngBytes(red));
    QPixmap placeholder(4, 4);
    placeholder.fill(Qt::green);
    QLabel fromServer;
    QLabel fromDisk;
    testsupport::BusyPool pool(platform::net::PictureLoader::decoders());
    ImageCache::setImage(&fromServer, served, placeholder);
    ImageCache::setImage(&fromDisk, kept, placeholder);
    ASSERT_TRUE(testsupport::waitFor(testsupport::isNetworkIdle));
    EXPECT_EQ(PictureLoader::decodingCount(), 2) << "both waiting for a pool thread";
    EXPECT_EQ(centreOf(fromServer), QColor(Qt::green).rgb());
    EXPECT_EQ(centreOf(fromDisk), QColor(Qt::green).rgb());

    pool.release();
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(centreOf(fromServer), QColor(Qt::red).rgb());
    EXPECT_EQ(centreOf(fromDisk), QColor(Qt::red).rgb());
}

// A picture decoded to fit a box is kept apart from the whole one; one load
// serves both, and a later fit comes from the file kept.
TEST_F(ImageCacheTest, AFittedPictureIsKeptApartFromTheWholeOneAndBothComeFromOneLoad)
{
    const QString url = servePicture("fitted.png", Qt::red);
    const QString path = QStringLiteral("/files/test/fitted.png");
    server.setFault(path, Fault::Stall);
    ImageCache cache;
    QSize whole;
    QSize fitted;
    cache.fetch(url, &context, [&whole](const QImage &image) { whole = image.size(); });
    cache.fetchFitted(url, {8, 8}, &context, [&fitted](const QImage &image) { fitted = image.size(); });
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(path).size() == 1; }));
    server.setFault(path, Fault::None);
    ASSERT_TRUE(waitFor([&] { return whole.isValid() && fitted.isValid(); }));
    EXPECT_EQ(whole, QSize(20, 10));
    EXPECT_EQ(fitted, QSize(8, 4));
    EXPECT_EQ(cache.imageFromKey(url).size(), QSize(20, 10));

    ImageCache restarted;
    restarted.fetchFitted(url, {6, 30}, &context, [&fitted](const QImage &image) { fitted = image.size(); });
    ASSERT_TRUE(waitFor([&] { return fitted == QSize(6, 3); }));
    EXPECT_EQ(server.requestsTo(path).size(), 1u);
}
