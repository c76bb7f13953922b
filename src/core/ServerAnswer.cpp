#include "core/ServerAnswer.h"

#include "platform/foundation/Value.h"

bool ServerAnswer::succeeded(const platform::foundation::JsonValue &answer)
{
    return platform::foundation::intValue(answer.member(QLatin1StringView("status")).toScalar()) == 1;
}
