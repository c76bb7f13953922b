#include "platform/ui/Images.h"

#include "platform/foundation/Logging.h"
#include "platform/foundation/ProgramEnd.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <future>
#include <map>
#include <thread>
#include <vector>

namespace platform::ui {

namespace {

// An image without a see-through pixel is drawn as opaque, which is quicker
// to paint; found out here, so that making the pixmap need not look.
QImage opaqueWhenItIs(QImage image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), [](QRgb pixel) { return qAlpha(pixel) != 255; }))
            return image;
    }
    // Premultiplied pixels with a full alpha are already what the opaque format holds.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

QImage draw(const QString &name)
{
    QSvgRenderer renderer(QStringLiteral(":/images/%1.svg").arg(name));
    if (!renderer.isValid()) {
        qCWarning(lcUi) << "no image named" << name;
        return {};
    }
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return opaqueWhenItIs(std::move(image));
}

// Tiles and rows ask for the same few images on every bind: each is drawn once.
QHash<QString, QPixmap> &drawn()
{
    static QHash<QString, QPixmap> images;
    return images;
}

std::map<QString, std::future<QImage>> &drawing()
{
    static std::map<QString, std::future<QImage>> images;
    return images;
}

// The drawing threads, joined by the program's end (endDrawingAhead), while
// the application's objects (its fonts among them) still live; where the end
// did not run, with the application or at the latest with the statics.
struct Drawers {
    std::vector<std::thread> threads;

    ~Drawers() { join(); }
    void join()
    {
        for (std::thread &thread : threads)
            if (thread.joinable())
                thread.join();
    }
};

Drawers &drawers()
{
    static Drawers running;
    static const bool joinedWithTheApplication = [] {
        qAddPostRoutine([] { drawers().join(); });
        return true;
    }();
    Q_UNUSED(joinedWithTheApplication);
    return running;
}

} // namespace

QPixmap Images::named(const QString &name)
{
    if (const auto found = drawn().constFind(name); found != drawn().cend())
        return *found;
    const auto ahead = drawing().find(name);
    QImage image = ahead != drawing().end() ? ahead->second.get() : draw(name);
    if (ahead != drawing().end())
        drawing().erase(ahead);
    if (image.isNull())
        return {};
    const QPixmap pixmap = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
    drawn().insert(name, pixmap);
    return pixmap;
}

void Images::drawAhead(const QStringList &names)
{
    // Once the end has begun, no thread starts: named() draws what it is asked for.
    if (foundation::ProgramEnd::hasBegun())
        return;
    // A few threads, each drawing its share in the order asked, since the first
    // images are needed first; more would slow the main thread down.
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 3u));
    std::vector<std::vector<std::pair<QString, std::promise<QImage>>>> shares(threads);
    int next = 0;
    for (const QString &name : names) {
        if (drawn().contains(name) || drawing().contains(name))
            continue;
        std::promise<QImage> promise;
        drawing().emplace(name, promise.get_future());
        shares[next++ % threads].emplace_back(name, std::move(promise));
    }
    for (auto &share : shares)
        if (!share.empty())
            drawers().threads.emplace_back([share = std::move(share)]() mutable {
                for (auto &[name, promise] : share)
                    promise.set_value(draw(name));
            });
}

void Images::endDrawingAhead()
{
    drawers().join();
}

} // namespace platform::ui
