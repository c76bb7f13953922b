#include "poi/GetPoiComment.h"

GetPoiComment::GetPoiComment() = default;
GetPoiComment::~GetPoiComment() = default;

std::shared_ptr<GetPoiComment> GetPoiComment::fromJson(const platform::foundation::JsonValue &comment)
{
    auto record = std::make_shared<GetPoiComment>();
    record->readComment(comment);
    return record;
}

void GetPoiComment::getPoiCommentByClientid(const QString &, const QString &, int, int, const QString &,
                                            std::function<void()>, std::function<void()> failed)
{
    if (failed)
        failed();
}

void GetPoiComment::cancle()
{
    getPoiRequest_.cancel();
}

void GetPoiComment::produceData(const platform::foundation::JsonValue &list)
{
    Q_UNUSED(list);
}
