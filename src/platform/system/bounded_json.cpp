/*
 * Scans JSON text once, counting the brackets and braces that open outside strings, and refuses as
 * soon as the count passes the limit, so a document nested too deep is refused before any parsing
 * starts.
 */
#include "platform/system/bounded_json.h"

namespace plenora::platform {

bool jsonDepthWithin(std::string_view text, int limit)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                // A backslash makes the next character literal: in "a\"[" the escaped quote does
                // not end the string, so the bracket after it is not counted.
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > limit) {
                return false;
            }
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

}  // namespace plenora::platform
