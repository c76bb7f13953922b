#include "poi/VKPoiComment.h"

VKPoiComment::VKPoiComment(const platform::foundation::JsonValue &attribute)
{
    Q_UNUSED(attribute);
}
