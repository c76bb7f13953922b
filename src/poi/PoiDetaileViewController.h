#pragma once

#include "platform/ui/ViewController.h"
#include "poi/PoiListEntry.h"

#include <QPointer>

#include <optional>

// The POI panel, laid over the window on a backdrop and kept on the panel
// stack. Until its details arrive it shows its card with the POI's names and
// id, its close button and the tap area left of the card, which closes every
// map and POI panel at once.
class PoiDetaileViewController : public platform::ui::ViewController {
    Q_OBJECT
public:
    // The backdrops that the openers of map, POI and all-comments panels lay
    // on the window (reader 19888, map panel 17888, all comments 1114).
    static constexpr int kReaderBackdropTag = 19888;
    static constexpr int kMapBackdropTag = 17888;
    static constexpr int kAllCommentsBackdropTag = 1114;

    // Keeps a copy of the POI and, when there is one, counts "poiDetail".
    explicit PoiDetaileViewController(const std::optional<PoiInfo> &poiInfo = std::nullopt, QObject *parent = nullptr);

    // Online: the activity box, and the details are asked for; offline: a toast.
    void loadPoiData(qint32 poiId);
    void setBackView(QWidget *backView) { backView_ = backView; }
    QWidget *backView() const { return backView_; }

    std::optional<PoiInfo> poiInfoDic() const { return poiInfoDic_; }

    // The tap left of the card: every map and POI panel and their backdrops
    // go at once. Guide detail panels stay, with their backdrop 18888: one of
    // them may have opened the reader beneath.
    static void closeAllPoiPanels();

protected:
    void loadView() override;

private:
    // The white card right of the tap area, with its top bar and close button.
    QWidget *addCard(QWidget *root);
    void clickCloseButton();
    void showPoiId();

    std::optional<PoiInfo> poiInfoDic_;
    QPointer<QWidget> backView_;
    qint32 poiId_ = 0;
};
