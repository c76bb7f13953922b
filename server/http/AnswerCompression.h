#pragma once

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace guideserver {

// Answers go gzip-compressed to a client that takes gzip, as web servers
// commonly send them: every JSON and text answer held whole (a file is
// streamed as it is). The HTTP layer compresses a body only when its type is
// one of a list it matches whole, which "application/json; charset=utf-8" is
// not; what it leaves plain is compressed here.

// Before the HTTP layer picks a coding, it is shown "gzip" alone when the
// client takes gzip, and nothing otherwise: it would pick brotli, when a
// client takes it, at its slowest setting (about 1 MB a second, 11 s for a
// catalogue of 5,000 guides), and it finds "gzip" anywhere in the header, a
// refusal ("gzip;q=0") too. The request is the HTTP layer's own, handed over
// as const (see Responder::file); it was logged as it came.
void offerGzipOnly(const httplib::Request &request);

// After the HTTP layer wrote the answer's headers and before they go out:
// gzips a body held whole that it left plain when the client takes gzip and
// the type, without its parameters, is JSON or text. Every answer that may
// come compressed, plain ones to a client that takes no gzip too, says it
// varies with Accept-Encoding.
void gzipWhatWasLeftPlain(const httplib::Request &request, httplib::Response &response);

} // namespace guideserver
