/*
 * Keeps one shared reader of the legacy download list, which reads the property list only when
 * asked and keeps a dictionary once one is read.
 */
#include "core/CustomGridUtil.h"

#include "core/FilePathAttr.h"
#include "platform/foundation/PropertyList.h"

CustomGridUtil &CustomGridUtil::sharedInstance()
{
    static CustomGridUtil util;
    return util;
}

std::optional<QVariantMap> CustomGridUtil::getMutableArray()
{
    // A failed read, or one that is not a dictionary, stores nothing, so the next call reads the
    // file again.
    if (!legacyList_) {
        const QVariant read = platform::foundation::PropertyList::read(FilePathAttr::getDownLoadList());
        if (read.metaType().id() == QMetaType::QVariantMap)
            legacyList_ = read.toMap();
    }
    return legacyList_;
}
