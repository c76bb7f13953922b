/*
 * Loads a guide's POI list from its JSON file, turns each object element into a shared entry, and
 * publishes the resulting list under a mutex before handing it to the caller. The read and the
 * completion both happen synchronously on the caller's thread; only the stored list is shared
 * across threads.
 */
#include "poi/GetPoiListFromGuide.h"

#include "core/FilePathAttr.h"
#include "platform/foundation/JsonValue.h"
#include "poi/PoiLogging.h"

#include <QFile>

using platform::foundation::JsonValue;

GetPoiListFromGuide &GetPoiListFromGuide::sharedGetPoiListFromGuide()
{
    // A function-local static, so the one loader is created on first use, with the thread-safe
    // initialisation the language gives such statics.
    static GetPoiListFromGuide loader;
    return loader;
}

void GetPoiListFromGuide::getPoiListFromGuideByGuideId(GuideId guideId,
                                                       const std::function<void(const PoiList &)> &finished,
                                                       const std::function<void()> &failed)
{
    const std::optional<PoiList> list = getJsonFileWithGuideId(guideId);
    if (!list) {
        failed();
        return;
    }
    // Published before finished runs, so the completion already sees the new list through
    // poilistArray.
    setPoiListData(*list);
    finished(*list);
}

PoiList GetPoiListFromGuide::poilistArray() const
{
    QMutexLocker lock(&mutex_);
    return poilistArray_;
}

std::optional<PoiList> GetPoiListFromGuide::getJsonFileWithGuideId(GuideId guideId)
{
    // The guide id is an integer, so the path stays inside the book folder.
    const QString path = FilePathAttr::getDocPath() + QStringLiteral("/book/%1/pdf/poi_list.json").arg(guideId.text());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcPoi) << "no POI list for guide" << guideId << file.errorString();
        return std::nullopt;
    }
    QString error;
    const JsonValue root = JsonValue::parse(file.readAll(), &error);
    if (!root.isArray()) {
        qCDebug(lcPoi) << "the POI list of guide" << guideId << "is not a JSON array" << error;
        return std::nullopt;
    }
    return entriesOf(root);
}

PoiList GetPoiListFromGuide::entriesOf(const JsonValue &array)
{
    PoiList list;
    // Elements that are not objects are skipped, so the list may hold fewer entries than the array
    // has elements.
    for (const JsonValue &element : array.elements())
        if (element.isObject())
            list.append(std::make_shared<const PoiListEntry>(PoiListEntry::fromJson(element)));
    return list;
}

void GetPoiListFromGuide::setPoiListData(const PoiList &list)
{
    QMutexLocker lock(&mutex_);
    poilistArray_ = list;
}
