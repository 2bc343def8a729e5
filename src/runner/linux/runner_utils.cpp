/*
 * Turns command-line byte strings into validated UTF-8 arguments and finds the running
 * executable's folder. ArgumentToUtf8 walks its input one sequence at a time through
 * sequenceLength, which decodes one code point and refuses malformed, overlong, surrogate or
 * out-of-range forms. It counts the UTF-16 units each code point would take and stops before the
 * limit, so a cut always falls between characters. CollectArguments applies it to every argument
 * after argv[0], and ExecutableFolder reads the /proc/self/exe link.
 */
#include "runner/linux/runner_utils.h"

#include <climits>
#include <cstdint>
#include <unistd.h>

namespace plenora::runner {

namespace {

// The limit counts UTF-16 units: a code point at or above U+10000 takes two, any other takes one.
constexpr size_t kMaxUtf16Units = 32767;

// The length of the valid UTF-8 sequence starting at s[i], or 0.
size_t sequenceLength(const std::string& s, size_t i, uint32_t* codePoint)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    size_t length;
    uint32_t cp;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > s.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Example: the bytes C0 80 decode to 0 with length 2, which is below kSmallest[2] = 0x80, so
    // the overlong form gives 0.
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    *codePoint = cp;
    return length;
}

}  // namespace

std::string ArgumentToUtf8(const char* argument)
{
    if (!argument) {
        return {};
    }
    const std::string input(argument);
    size_t units = 0;
    size_t end = 0;
    while (end < input.size()) {
        uint32_t cp = 0;
        const size_t length = sequenceLength(input, end, &cp);
        if (length == 0) {
            // One bad sequence anywhere empties the whole argument; only the length limit trims.
            return {};
        }
        // Example: with 32,766 units counted, a four-byte character needs 2, so the loop stops and
        // the text before it is kept.
        const size_t needed = cp >= 0x10000 ? 2 : 1;
        if (units + needed > kMaxUtf16Units) {
            break;
        }
        units += needed;
        end += length;
    }
    return input.substr(0, end);
}

std::vector<std::string> CollectArguments(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(ArgumentToUtf8(argv[i]));
    }
    return arguments;
}

std::string ExecutableFolder()
{
    char buffer[PATH_MAX];
    // readlink writes no terminator; its count n gives the length, and failure or an empty result
    // falls back to ".".
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) {
        return ".";
    }
    const std::string exe(buffer, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    // "/usr/bin/app" gives "/usr/bin", "/app" gives "/", and a target without a slash gives ".".
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : exe.substr(0, slash);
}

}  // namespace plenora::runner
