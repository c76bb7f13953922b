#include "poi/GetMinePoiComment.h"

void GetMinePoiComment::getMineCommentByClientid(const QString &, int, std::function<void()>,
                                                 std::function<void()> failed, QObject *)
{
    if (failed)
        failed();
}

void GetMinePoiComment::produceData(const platform::foundation::JsonValue &data)
{
    Q_UNUSED(data);
}
