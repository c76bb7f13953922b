#pragma once

#include <QStringList>
#include <QUrl>
#include <utility>
#include <vector>

namespace testsupport {

// Addresses a server might name for the in-app browser, each with what the
// browser loads for it: web addresses as they are, nothing for what is not a
// web address (files, source views, scripts, data, other applications' schemes,
// none at all), "http://" in front of one without a scheme.
inline std::vector<std::pair<QString, QUrl>> browserAddresses()
{
    return {{"http://127.0.0.1/topic.html", QUrl("http://127.0.0.1/topic.html")},
            {"https://127.0.0.1/topic.html", QUrl("https://127.0.0.1/topic.html")},
            {"file:///etc/passwd", {}},
            {"view-source:file:///etc/passwd", {}},
            {"javascript:alert(document.cookie)", {}},
            {"data:text/html,<script>alert(1)</script>", {}},
            {"tujian-other://open?oauth_token=secret", {}},
            {"", {}},
            {"127.0.0.1/topic.html", QUrl("http://127.0.0.1/topic.html")}};
}

} // namespace testsupport
