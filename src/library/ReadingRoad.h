#pragma once

#include <QString>

#include <memory>
#include <optional>

class QWidget;
class ReaderDocument;
class ReaderViewControllerDelegate;
class VKGuide;

namespace platform::ui {
class ViewController;
}

// What the openers of a guide set differently.
struct ReadingRoadOptions {
    // The bookmark list: no opening cover, no update date, and the full cover
    // only when the image cache already holds it.
    bool fromBookmark = false;
    // The page to open at; else the page of the saved reader state.
    std::optional<qint64> pageNumber;
};

// Opening a downloaded guide in the reader, shared by the list screens, the
// detail panel and the bookmark list: unpack its archive on first opening,
// give its PDF the guide id's name, load its reader state and present the
// reader over the presenter.
class ReadingRoad {
public:
    // The reader state the reader was opened with; null when unpacking failed
    // (a toast on toastHost says so) or there is no PDF to read.
    static std::shared_ptr<ReaderDocument> openGuide(const std::shared_ptr<VKGuide> &guide,
                                                     platform::ui::ViewController *presenter, QWidget *toastHost,
                                                     ReaderViewControllerDelegate *delegate,
                                                     const ReadingRoadOptions &options);

    // The guide's PDF, unpacking and renaming on the way; empty when the
    // archive cannot be unpacked. The archive goes once the guide is unpacked.
    static std::optional<QString> documentPath(const VKGuide &guide);

private:
    static void presentReader(const std::shared_ptr<ReaderDocument> &document, const std::shared_ptr<VKGuide> &guide,
                              platform::ui::ViewController *presenter, ReaderViewControllerDelegate *delegate,
                              const ReadingRoadOptions &options);
};
