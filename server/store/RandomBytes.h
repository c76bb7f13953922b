#pragma once

#include <string>
#include <vector>

namespace guideserver {

// Bytes from OpenSSL's cryptographic generator, for salts, tokens and
// one-time codes; both throw when it has none to give.
std::vector<unsigned char> randomBytes(int count);
// count random bytes in lower-case hexadecimal.
std::string randomHex(int count);

} // namespace guideserver
