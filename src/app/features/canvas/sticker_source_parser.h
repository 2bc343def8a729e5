#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace plenora {

// How a coded sticker source is read; every kind is drawn as text in the emoji font.
enum class StickerSource { emoji, noto, openMoji, twemoji };
// "StickerSource.emoji" and so on.
QString toString(StickerSource source);

// Reads a sticker source string: "om:", "tw:" or "no:" followed by a code, or a bare code of
// hexadecimal digits; anything else is a literal text (none).
class StickerSourceParser {
public:
    static std::optional<std::pair<QString, StickerSource>> parse(const QString& source);
};

}  // namespace plenora
