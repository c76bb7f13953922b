#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "poi/PoiListEntry.h"

#include <QList>
#include <QPointer>
#include <QString>

namespace platform::ui {
class ImageView;
}

// The map panel, laid over the window at x 100 and kept on the panel stack
// until its back button closes it. Until the map itself arrives it shows its
// top bar, its title and a list of its pins.
class VKMapViewController : public platform::ui::ViewController, public platform::ui::TableViewDataSource {
    Q_OBJECT
public:
    // One pin: its POI's names.
    struct Pin {
        QString title;
        QString subtitle;
    };

    explicit VKMapViewController(QObject *parent = nullptr);

    // The backdrop the opener laid under the panel; faded and removed when
    // the back button closes the panel.
    void setBackView(QWidget *backView);
    QWidget *backView() const { return backView_; }

    // All-POI mode: one pin per entry; an empty list is ignored.
    void initPinarray(const PoiList &entries);
    // One-POI mode: the one pin of the POI info dictionary.
    void initPinarrayWithDic(const PoiInfo &poiInfo);
    void setShowPopViewFlag(bool flag) { showPopViewFlag_ = flag; }
    bool showPopViewFlag() const { return showPopViewFlag_; }
    void setIsFromReadVCAndOnlyOnePoint(bool flag) { isFromReadVCAndOnlyOnePoint_ = flag; }
    bool isFromReadVCAndOnlyOnePoint() const { return isFromReadVCAndOnlyOnePoint_; }
    // Spans the map 0.016 degrees about its centre; before the map exists
    // (always, in this panel so far) it has no effect.
    void setRegion() {}
    // "%@地图" with the title, on the top bar; needs the view.
    void setNavigationTitle(const QString &title);

    const QList<Pin> &pins() const { return pins_; }

    int numberOfRowsInSection(platform::ui::TableView *tableView, int section) override;
    platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *tableView,
                                                       const platform::ui::IndexPath &indexPath) override;

protected:
    void loadView() override;

private:
    void clickBackButton();
    void reloadPins();

    QPointer<QWidget> backView_;
    QList<Pin> pins_;
    QPointer<platform::ui::ImageView> topBar_;
    QPointer<platform::ui::TableView> pinList_;
    bool showPopViewFlag_ = false;
    bool isFromReadVCAndOnlyOnePoint_ = false;
};
