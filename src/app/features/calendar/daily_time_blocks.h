#pragma once

#include <QString>

#include "platform/system/ordered_json.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace plenora {

// The hour blocks of one day: hour to block title, kept in insertion order. This is the daily
// page's own reading and writing of the daily_plans.time_blocks column, a compact JSON array of
// {"hour": integer, "title": text} objects in the order the blocks were put in.
class DailyTimeBlocks {
public:
    struct Block {
        std::int64_t hour = 0;
        QString title;
        bool operator==(const Block&) const = default;
    };

    DailyTimeBlocks() = default;

    // Reads a stored column. NULL or empty text gives no blocks. The text must be a JSON array of
    // objects whose "hour" is an integer (or absent or null) and whose "title" is a text (or
    // absent or null); an element with both adds hour -> title, a repeated hour retitles the
    // block where it first stood. Reading stops quietly at the first thing that does not fit
    // (no JSON, not an array, an element that is not an object, a member of another type),
    // keeping the blocks read before it. Any integer hour is taken, also one without a row on
    // the page.
    static DailyTimeBlocks parse(const std::optional<QString>& text);

    // The blocks as stored: one {"hour", "title"} object per block, in order.
    platform::OrderedJson toJson() const;

    // The title of an hour's block, or none.
    std::optional<QString> title(std::int64_t hour) const;
    bool contains(std::int64_t hour) const { return title(hour).has_value(); }
    // Retitles the hour's block where it stands, or appends a new one.
    void set(std::int64_t hour, const QString& title);
    // Drops the hour's block (nothing when there is none).
    void remove(std::int64_t hour);

    const std::vector<Block>& blocks() const { return blocks_; }
    int size() const { return int(blocks_.size()); }
    bool isEmpty() const { return blocks_.empty(); }

    bool operator==(const DailyTimeBlocks&) const = default;

private:
    std::vector<Block> blocks_;
};

}  // namespace plenora
