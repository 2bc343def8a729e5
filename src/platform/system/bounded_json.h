#pragma once

#include "platform/system/ordered_json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace plenora::platform {

// Deeper than this, a document from outside (a file, a server's answer, a stored column) is
// refused: the JSON library parses, copies and writes nested values recursively, so a
// hand-made document nested many thousands deep would overflow the stack.
inline constexpr int kMaxJsonDepth = 128;

// True when arrays and objects nest no deeper than limit (brackets inside strings don't count).
// Inline, so that the native plugins, which link none of the platform's libraries, have it too.
inline bool jsonDepthWithin(std::string_view text, int limit = kMaxJsonDepth)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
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

// Parses outside text; a document that is not JSON or nests too deep gives a discarded value.
template <typename Json = OrderedJson>
Json parseJson(std::string_view text)
{
    if (!jsonDepthWithin(text)) {
        return Json(Json::value_t::discarded);
    }
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

// A whole number from outside held within [lo, hi] before any cast: a value beyond either end
// (however large, or negative) becomes that end, a fraction is cut toward zero; a value that is
// not a number gives none.
template <typename Json>
std::optional<std::int64_t> clampedInteger(const Json& value, std::int64_t lo, std::int64_t hi)
{
    if (value.is_number_unsigned()) {
        const auto v = value.template get<std::uint64_t>();
        if (hi < 0 || v > static_cast<std::uint64_t>(hi)) {
            return hi;
        }
        return std::max(lo, static_cast<std::int64_t>(v));
    }
    if (value.is_number_integer()) {
        const auto v = value.template get<std::int64_t>();
        return std::clamp(v, lo, hi);
    }
    if (value.is_number_float()) {
        const double v = value.template get<double>();
        if (std::isnan(v)) {
            return std::nullopt;
        }
        if (v <= static_cast<double>(lo)) {
            return lo;
        }
        if (v >= static_cast<double>(hi)) {
            return hi;
        }
        return std::clamp(static_cast<std::int64_t>(v), lo, hi);
    }
    return std::nullopt;
}

}  // namespace plenora::platform
