#pragma once

namespace guideserver {

class ControlState;
class LiveCatalog;
class RequestLog;
class Router;

// The test hooks under /_control/ (never logged, never faulted):
//   GET    health    {"status": "ok"} once the server answers
//   GET    requests  the request log as a JSON array
//   DELETE requests  empties the log
//   POST   reset     empties the log and drops every canned answer and fault
//   POST   answer    form path, status, body, content_type: answer that path so from now on
//   POST   fault     form path, fault (none, drop, error500, html, stall)
//   POST   publish   guide=ID: a newer edition of that guide (see LiveCatalog::publish)
//   POST   topics    count=N: only the first N promoted topics are served
class ControlRoutes {
public:
    static void install(Router &router, RequestLog &log, ControlState &control, LiveCatalog &catalog);
};

} // namespace guideserver
