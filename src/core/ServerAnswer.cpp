/*
 * Both must hold: a 2xx response and the body's "status" member read as the integer 1.
 */
#include "core/ServerAnswer.h"

#include "platform/foundation/Value.h"

bool ServerAnswer::succeeded(const platform::net::HttpResponse &response, const platform::foundation::JsonValue &answer)
{
    return response.isSuccess()
           && platform::foundation::intValue(answer.member(QLatin1StringView("status")).toScalar()) == 1;
}
