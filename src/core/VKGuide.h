#pragma once

#include "core/GuideId.h"
#include "core/ParsedReply.h"
#include "platform/foundation/JsonValue.h"
#include "platform/foundation/KeyedCoding.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// The download state of a guide (VKGuide::state); the same numbers are used
// by the download list, the download queue and the tiles.
enum GuideDownloadState : int {
    GuideDownloadStateNone = 0,        // not downloaded
    GuideDownloadStateDownloading = 1, // downloading, as the download list records it
    GuideDownloadStateDownloaded = 2,
    GuideDownloadStatePaused = 3,          // paused or failed
    GuideDownloadStateTileDownloading = 4, // downloading, as the driving tile records it
    GuideDownloadStateWaiting = 5,         // queued, re-queued or marked for an update
};

class VKGuide;
using VKGuideList = QList<std::shared_ptr<VKGuide>>;

// One guide of the catalogue. Shared between lists as std::shared_ptr: the
// identity of a record matters. Optional numbers are QVariants (invalid when
// absent); optional texts are null QStrings when absent. Once a record is in a
// list, only its state and delete mode change, and one without a zip address
// may be given one, all on the main thread: the catalogue's archive reads the
// other fields on its write thread (see GuideArchiveSnapshot).
class VKGuide : public platform::foundation::KeyedCoding {
public:
    VKGuide() = default;
    // A record from the open API's guide JSON (or its {"guide": {...}} wrapper).
    explicit VKGuide(const platform::foundation::JsonValue &attribute);

    // The records of an answer; never fails, possibly empty.
    static VKGuideList parseFromeData(const QByteArray &reply);

    // The catalogue as last archived ("VKguide_all"); empty when there is none.
    static VKGuideList getGuideListFromCatche();
    // The same from one reading, with the first count guides handed to
    // firstGuides as soon as they are read.
    static VKGuideList getGuideListFromCatche(qsizetype count,
                                              const std::function<void(const VKGuideList &)> &firstGuides);
    static void saveDataToCatche(const VKGuideList &guides);
    // The same as the guides are now, written on the store's write thread.
    static void saveDataToCatcheLater(const VKGuideList &guides);
    // Any list of guides kept as a keyed archive of the given name.
    static VKGuideList listFromArchive(const QString &name);
    static void archiveList(const VKGuideList &guides, const QString &name);

    // Asks the open API for the catalogue ("guide/get_all"); either callback
    // may be empty.
    static void getAllGuideListWithCatoryId(int catoryId, bool mobileGuide, int orderType, int modified,
                                            RecordsCallback<VKGuide> success, VKAPIClient::Failure failure,
                                            QObject *context = nullptr);

    static constexpr double kBytesPerMegabyte = 1000000;

    // Every field and the state, but not deleteMode.
    std::shared_ptr<VKGuide> copy() const;

    // Cover image addresses; each text is also the image cache's key.
    QString tileCoverUrl() const;
    QString detailCoverUrl() const;
    QString readerCoverUrl() const;
    QString readerFullCoverUrl() const;
    QString downloadFullCoverUrl() const;

    QString className() const override;
    void encode(platform::foundation::KeyedArchiver &archiver) const override;
    // The same with the given state in place of the record's own, which
    // another thread may be changing.
    void encode(platform::foundation::KeyedArchiver &archiver, qint32 withState) const;
    void decode(platform::foundation::KeyedUnarchiver &unarchiver) override;

    GuideId guideId;
    QString guideName;
    QString guideNameEn;
    QString guideNamePy;
    QVariant guideCategoryId;
    QString guideCategoryTitle;
    QVariant guideCountryId;
    QString guideCountryName;
    QString guideCountryNameEn;
    QString guideCountryNamePy;
    QString guideCoverImage;
    QString guideBigCoverImage;
    QString guideBriefInfo;
    QString guideFilePath;
    QVariant guidePageCount;
    // In megabytes of kBytesPerMegabyte, as the download progress is shown too.
    QVariant guideSize;
    QString guideCatalog;
    QVariant guideCreateTime;
    QVariant guideUpdateTime;
    QVariant guideDownloadCount;
    QString guideType;
    QVariant guideCoverUpdateTime;
    qint32 state = GuideDownloadStateNone;
    QVariant authorId;
    QString authorName;
    QString authorIcon;
    QString authorIntroduction;
    QStringList otherGuideArray; // related guide ids as texts; empty when absent
    bool deleteMode = false;     // the tile shows its delete button; never kept
    QString guideUpdateLog;
    QString zipFilePath;
    QVariant padUpdateTime; // number or text, as delivered

private:
    QString coverUrl(const QString &base, const char *size) const;
};
