// The cover grid of a 5,000-guide list in the list screens' 598 x 960 frame,
// each timed in turn with a reference on the same covers, names and item size
// (185 x 237): a QListView in icon mode over a model of the same guides.
//   show: bind the list and paint it once
//   scroll: from top to bottom a row at a time, painting each step offscreen
// The covers are drawn here and lie in the image cache, so no network is involved.

#include "CoveredGuides.h"
#include "OffscreenWidgets.h"
#include "RatioReporter.h"
#include "core/VKGuide.h"
#include "library/GridView.h"
#include "platform/net/ImageCache.h"
#include "support/Files.h"
#include "support/TempHome.h"

#include <QAbstractListModel>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kGuides = 5000;
constexpr int kCoverStyles = 48;
constexpr QSize kFrame{598, 960};
constexpr QSize kItem{185, 237};
constexpr QSize kCover{130, 195};

// A cover as the server's 260 x 390 JPEG: a coloured page with a title band.
QByteArray drawCover(int style)
{
    QImage cover(260, 390, QImage::Format_RGB32);
    cover.fill(QColor::fromHsv(style * 360 / kCoverStyles, 90, 200));
    QPainter painter(&cover);
    painter.fillRect(0, 250, 260, 90, QColor(255, 255, 255, 200));
    painter.setPen(Qt::darkGray);
    painter.setFont(QFont(QStringLiteral("sans"), 28));
    painter.drawText(QRect(0, 250, 260, 90), Qt::AlignCenter, QStringLiteral("城市 %1").arg(style));
    painter.end();
    return testsupport::imageBytes(cover, "JPG", 85);
}

struct Fixture {
    testsupport::TempHome home;
    VKGuideList guides;

    Fixture()
    {
        std::vector<QByteArray> covers;
        for (int style = 0; style < kCoverStyles; ++style)
            covers.push_back(drawCover(style));
        guides = listCoveredGuides(kGuides, [&covers](int id) { return covers[size_t(id % kCoverStyles)]; });
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The reference's model: the guides' names and covers from the same cache.
class CoverModel : public QAbstractListModel {
public:
    explicit CoverModel(const VKGuideList &guides)
        : guides_(guides)
    {
    }
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(guides_.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const VKGuide &guide = *guides_[index.row()];
        if (role == Qt::DisplayRole)
            return guide.guideName;
        if (role == Qt::DecorationRole)
            return QPixmap::fromImage(platform::net::ImageCache::shared().imageFromKey(guide.tileCoverUrl()));
        return {};
    }

private:
    VKGuideList guides_;
};

std::unique_ptr<GridView> showGrid()
{
    auto grid = std::make_unique<GridView>();
    grid->setAttribute(Qt::WA_DontShowOnScreen);
    grid->resize(kFrame);
    grid->setItemCountPerRow(3);
    grid->setItemWidth(kItem.width());
    grid->setItemHeight(kItem.height());
    grid->show();
    // An empty key lists the whole catalogue.
    grid->searchText(QString());
    return grid;
}

struct Reference {
    CoverModel model{fixture().guides};
    QListView view;

    Reference()
    {
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(kFrame);
        view.setViewMode(QListView::IconMode);
        view.setMovement(QListView::Static);
        view.setResizeMode(QListView::Adjust);
        view.setUniformItemSizes(true);
        view.setGridSize(kItem);
        view.setIconSize(kCover);
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.setModel(&model);
        view.show();
    }
};

void paint(QWidget *widget, QImage &canvas)
{
    widget->render(&canvas);
}

// Goal: ratio <= 1.5.
void BM_ShowVsListView(benchmark::State &state)
{
    fixture();
    QImage canvas(kFrame, QImage::Format_ARGB32_Premultiplied);
    compareInTurn(
        state,
        [&canvas, &state] {
            const auto grid = showGrid();
            if (grid->guideArray().size() != kGuides)
                state.SkipWithError("the grid does not list every guide");
            paint(grid.get(), canvas);
        },
        [&canvas] {
            Reference reference;
            paint(&reference.view, canvas);
        });
}

// Goal: ratio <= 2.
void BM_ScrollVsListView(benchmark::State &state)
{
    fixture();
    QImage canvas(kFrame, QImage::Format_ARGB32_Premultiplied);
    const auto grid = showGrid();
    Reference reference;
    compareInTurn(
        state,
        [&grid, &canvas] {
            const double end = grid->contentSize().height() - kFrame.height();
            for (double y = 0; y <= end; y += kItem.height()) {
                grid->setContentOffset({0, y});
                paint(grid.get(), canvas);
            }
        },
        [&reference, &canvas] {
            QScrollBar *bar = reference.view.verticalScrollBar();
            for (int y = 0; y <= bar->maximum(); y += kItem.height()) {
                bar->setValue(y);
                paint(&reference.view, canvas);
            }
        });
}

BENCHMARK(BM_ShowVsListView)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_ScrollVsListView)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenWidgets(argc, argv, [&argc, argv] {
        return runComparisons(argc, argv,
                              {{"grid show / QListView (in turn)", "BM_ShowVsListView", nullptr, 1.5},
                               {"grid scroll / QListView (in turn)", "BM_ScrollVsListView", nullptr, 2}});
    });
}
