/*
 * Splits a sticker source string into a code and a StickerSource kind, and names each kind as
 * text. A three-character prefix picks the kind. Otherwise a bare string of hexadecimal digits is
 * read as an OpenMoji code, and anything else is not a coded source.
 */
#include "features/canvas/sticker_source_parser.h"

namespace plenora {

namespace {
// Unlike the catalog's check, a dash is not allowed. A bare "1F600-FE0F" is therefore literal
// text, while "om:1F600-FE0F" is a code.
bool isHexDigits(const QString& text)
{
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'))) {
            return false;
        }
    }
    return true;
}
}  // namespace

QString toString(StickerSource source)
{
    switch (source) {
    case StickerSource::emoji:
        return QStringLiteral("StickerSource.emoji");
    case StickerSource::noto:
        return QStringLiteral("StickerSource.noto");
    case StickerSource::openMoji:
        return QStringLiteral("StickerSource.openMoji");
    case StickerSource::twemoji:
        return QStringLiteral("StickerSource.twemoji");
    }
    // Reached only for a value outside the four enumerators, and gives an empty string.
    return {};
}

std::optional<std::pair<QString, StickerSource>> StickerSourceParser::parse(const QString& source)
{
    if (source.startsWith(QLatin1String("om:"))) {
        // The prefix is removed whatever follows it, so "om:" alone gives an empty code.
        return std::pair{source.mid(3), StickerSource::openMoji};
    }
    if (source.startsWith(QLatin1String("tw:"))) {
        return std::pair{source.mid(3), StickerSource::twemoji};
    }
    if (source.startsWith(QLatin1String("no:"))) {
        return std::pair{source.mid(3), StickerSource::noto};
    }
    if (isHexDigits(source)) {
        return std::pair{source, StickerSource::openMoji};
    }
    return std::nullopt;
}

}  // namespace plenora
