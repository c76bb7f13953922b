#pragma once

#include "platform/net/HttpRequest.h"
#include "support/LocalGuideServer.h"

namespace testsupport {

// Answers the request's path with a JSON success one byte longer than
// HttpRequest::kPageAnswerBytes, sends the request as it was built and waits:
// true when it failed as an answer too long.
bool refusesAnAnswerPastAPage(LocalGuideServer &server, const platform::net::HttpRequest &request);

} // namespace testsupport
