/*
 * Draws bytes from OpenSSL's RAND_bytes and throws when it fails. randomHex spells each byte as
 * two lower-case hex digits, high nibble first.
 */
#include "store/RandomBytes.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace guideserver {

std::vector<unsigned char> randomBytes(int count)
{
    std::vector<unsigned char> bytes(count);
    if (RAND_bytes(bytes.data(), count) != 1)
        throw std::runtime_error("no random bytes");
    return bytes;
}

std::string randomHex(int count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : randomBytes(count)) {
        // Byte 0xA7 gives 'a' and then '7', so count bytes yield 2 × count characters.
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

} // namespace guideserver
