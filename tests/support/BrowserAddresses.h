#pragma once

#include <QStringList>
#include <QUrl>
#include <utility>
#include <vector>

namespace testsupport {

// Addresses a server might name for the in-app browser, each with what the
// browser loads for it: nothing for what is not a web address (files, source
// views, scripts, data, none at all), "http://" in front of one without a scheme.
inline std::vector<std::pair<QString, QUrl>> browserAddresses()
{
    return {{"file:///etc/passwd", {}},
            {"view-source:file:///etc/passwd", {}},
            {"javascript:alert(document.cookie)", {}},
            {"data:text/html,<script>alert(1)</script>", {}},
            {"", {}},
            {"127.0.0.1/topic.html", QUrl("http://127.0.0.1/topic.html")}};
}

} // namespace testsupport
