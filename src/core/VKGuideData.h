#pragma once

#include "core/VKGuide.h"
#include "platform/ui/PanelStack.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <future>
#include <memory>
#include <vector>

class VKGuideCategory;

// The guide catalogue: every guide the server has published, kept in
// "VKguide_all" and refreshed incrementally from the open API (only what
// changed since `lastUpdateTime_Guide`). It answers the list screens; its
// panel-stack names forward to the window's one panel stack.
class VKGuideData {
public:
    static constexpr int kWholeReadPollMs = 10;
    // The guides to show and whether the server sent any.
    using GuidesCallback = std::function<void(const VKGuideList &guides, bool changed)>;
    // Panel controllers, oldest first; the stack keeps each one alive.
    using PanelStack = platform::ui::PanelStack::Entries;

    static VKGuideData &sharedInstance();
    // The program uses the shared instance; a new one starts from the archive.
    VKGuideData();
    // Starts reading the archive for the shared instance on a thread of its
    // own, so that making it later on the main thread waits less: only for
    // the newest guides, which the shared instance holds until something
    // needs more of the catalogue (then it waits for the whole). Does
    // nothing once the shared instance is made.
    static void readArchiveAhead();

    // The archive being read on a thread of its own: the newest guides
    // first, then, once asked for, the whole catalogue, from one reading.
    struct ArchiveReading {
        std::future<VKGuideList> newest;
        std::future<VKGuideList> whole;
        // Kept after whole, so that a reading dropped unasked ends its thread.
        std::promise<void> readWhole;
    };
    static ArchiveReading readArchive();
    // The program's end: the archive's reading, ahead or the shared
    // instance's, runs to its end and its thread is joined.
    static void endArchiveReading();
    // Made once the newest guides are read; it holds only those until
    // something needs more of the catalogue, which then waits for the whole.
    explicit VKGuideData(ArchiveReading reading);
    // Reads the rest of the catalogue now rather than when first needed. The
    // whole parse is kept off the start, where its memory traffic slows the
    // first window.
    void readWholeArchive();
    // Runs work on this thread once the whole catalogue is read: at once when
    // it is, else when its read ends, without waiting for it meanwhile.
    void whenCatalogueComplete(std::function<void()> work);

    // The newest list now, and again through the callback (may be empty)
    // once a refresh has been answered. finished runs once the refresh is
    // over, however it ended: also after an answer that reaches no callback.
    // A refresh asked while another is in flight joins it: one request, whose
    // outcome every asker hears, each through its own list.
    VKGuideList getNewestGuidesListWithSuccessBlock(GuidesCallback successBlock, std::function<void()> finished = {});
    // The category's guides now, and again once a refresh has been answered.
    VKGuideList getGuidesListbyCategory(const VKGuideCategory &category, GuidesCallback successBlock);
    // Guides whose names, country names or type contain the key (any case);
    // the whole catalogue for an empty key.
    VKGuideList getGuidesListByKey(const QString &key);
    // The guides related to a guide; downloaded ones as the download list holds them.
    VKGuideList getRelationGuidesWithId(GuideId guideId);
    std::shared_ptr<VKGuide> getGuideById(GuideId guideId);

    // Merges an answer: its guides replace the catalogue's guides of the same id.
    void refreshDataWithArray(const VKGuideList &guides);
    // What a refresh does with an answer: merges it, then sorts newest first.
    void mergeAnswer(const VKGuideList &guides);
    void saveDataToCache();
    void loadDataFromCatche();

    PanelStack &getControllersArray() { return platform::ui::PanelStack::shared().entries(); }
    // Takes a view controller onto the stack (the stack then owns it, and
    // deletes it once nothing holds it); any other object is ignored.
    void addControllersToArray(QObject *controller) { platform::ui::PanelStack::shared().add(controller); }
    void removeAllControllersArray() { getControllersArray().clear(); }

private:
    // One asker of the refresh in flight: the list it is shown, its callback,
    // and the guard whose going tells it the refresh is over.
    struct Asker {
        std::function<VKGuideList()> shown;
        GuidesCallback callback;
        bool reloadOnFailure = false;
        std::shared_ptr<void> over;
    };
    using Flight = std::vector<Asker>;

    void adopt(VKGuideList archived);
    void completeCatalogue();
    void refreshNewest(GuidesCallback successBlock, std::function<void()> finished);
    void refreshNewestOfWhole(GuidesCallback successBlock, std::function<void()> finished);
    void loadWhenEmpty();
    void refresh(int orderType, int modified, std::function<VKGuideList()> shown, GuidesCallback callback,
                 bool reloadOnFailure, std::function<void()> finished = {});
    void send(int orderType, int modified);
    // The askers of the refresh in flight, which is over from now on.
    Flight land();
    void answered(const VKGuideList &answer);
    void failed();
    bool anyGuideLacksZip() const;
    VKGuideList newestList() const;
    VKGuideList guidesOfCategory(qint64 categoryId) const;

    VKGuideList allGuideArray_;
    // The whole catalogue still being read, while allGuideArray_ holds only
    // its newest guides.
    std::future<VKGuideList> whole_;
    std::promise<void> readWhole_;
    bool wholeAsked_ = false;
    // The refresh in flight; none when empty.
    std::shared_ptr<Flight> flight_;
    // Expires with the instance, for the work waiting on its whole catalogue.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
