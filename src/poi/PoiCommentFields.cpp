#include "poi/PoiCommentFields.h"

void PoiCommentFields::readComment(const platform::foundation::JsonValue &comment)
{
    Q_UNUSED(comment);
}
