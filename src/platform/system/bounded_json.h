#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace plenora::platform {

// Deeper than this, a document from outside (a file, a server's answer, a stored column) is
// refused: the JSON library parses, copies and writes nested values recursively, so a
// hand-made document nested many thousands deep would overflow the stack.
inline constexpr int kMaxJsonDepth = 128;

// True when arrays and objects nest no deeper than limit (brackets inside strings don't count).
bool jsonDepthWithin(std::string_view text, int limit = kMaxJsonDepth);

// Parses outside text; a document that is not JSON or nests too deep gives a discarded value.
template <typename Json = nlohmann::ordered_json>
Json parseJson(std::string_view text)
{
    if (!jsonDepthWithin(text)) {
        return Json(Json::value_t::discarded);
    }
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

}  // namespace plenora::platform
