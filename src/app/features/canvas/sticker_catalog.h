#pragma once

#include "features/canvas/sticker_source_parser.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <vector>

namespace plenora {

// One emoji of a search or of the extended list.
struct StickerSearchResult {
    QString character;
    bool operator==(const StickerSearchResult&) const = default;
};

// A named group of emoji codes.
struct StickerCategory {
    QString name;
    QStringList codes;
};

// What the sticker picker and the editor's sticker views share: code-point conversion, the eight
// categories, the extended list in pages of 32 and the online search with its local fallback.
// It holds no state.
class StickerCatalog {
public:
    // The text a parsed source shows: a code of hexadecimal digits and "-" (of a kind other than
    // emoji) through hexToEmoji, anything else as it stands.
    static QString displayEmoji(const QString& code, StickerSource source);
    // The text of a source string as a sticker shows it.
    static QString displayText(const QString& source);
    // Code points in hexadecimal joined by "-" as text; "❓" when a part is empty, not a
    // hexadecimal number, or not a code point.
    static QString hexToEmoji(const QString& code);

    static const std::vector<StickerCategory>& categories();
    static const QStringList& extendedCodes();
    static constexpr int kPageSize = 32;
    // Page p (from 0) of the extended list: 32 entries, fewer on the last page, none after it.
    static std::vector<StickerSearchResult> pageExtended(int page);

    // At most 24 emoji for a search text, from the emoji search service (https, within 5 s) or,
    // when that fails in any way or no access key is configured, from the categories whose name
    // holds the text. A trimmed text shorter than 2 characters gives none. Never fails.
    static QCoro::Task<std::vector<StickerSearchResult>> searchOnline(QString query);
    // The categories' emoji for a text (lower-cased as given, not trimmed), first 24.
    static std::vector<StickerSearchResult> localFallback(const QString& query);

    static constexpr int kMaxResults = 24;
    static constexpr int kSearchTimeoutMs = 5000;
};

}  // namespace plenora
