#pragma once

#include "core/VKGuide.h"

#include <QString>

#include <memory>

// The download list: the one record of every guide the user has started to
// download, with its download state, most recently added first; kept in
// "DownloadGuideFile". Guides enter and leave the list by id; states are set
// and records found by name (the first match from the front).
class VKDownloadData {
public:
    static VKDownloadData &sharedInstance();
    // The program uses the shared instance; a new one starts from the archive.
    VKDownloadData();

    // Puts that very record at the front and archives the list, unless a
    // guide of its id is listed already.
    void addDownloadGuide(const std::shared_ptr<VKGuide> &guide);
    // The list itself: callers read it and change the records in it.
    VKGuideList &getDownloadGuideList() { return downGuideArray_; }
    // Not archived until the next write.
    void setGuideState(qint32 state, const QString &guideName);
    std::shared_ptr<VKGuide> getGuideWithName(const QString &guideName) const;
    // Takes the guide of that id off the list and archives the list.
    void removeGuideFromData(const VKGuide &guide);

    // Whether the listed guide of guide's name is older than guide.
    bool canUpdateWith(const VKGuide &guide) const;
    // Whether the listed guide of guide's name is older than the catalogue's
    // guide of guide's id.
    bool canUpdateWithDownloadGuide(const VKGuide &guide) const;
    // The listed guides that are older than the catalogue's, in list order.
    VKGuideList arrayOfUpdateGuide() const;

    void writeDownloadInfoToFile() const;

private:
    VKGuideList::const_iterator findById(GuideId id) const;

    VKGuideList downGuideArray_;
};
