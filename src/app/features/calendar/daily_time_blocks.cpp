#include "features/calendar/daily_time_blocks.h"

#include "platform/system/bounded_json.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace plenora {

using platform::OrderedJson;
// Read with a map per object: an ordered object looks each member up along its list, so a
// column whose objects hold many members would read in quadratic time.
using read_json = nlohmann::json;

namespace {

// An element's "hour": an integer, or none when absent or null. False when it is of another
// type (or an unsigned integer too large to be kept as it was written).
bool readHour(const read_json& element, std::optional<std::int64_t>& hour)
{
    const auto it = element.find("hour");
    if (it == element.end() || it->is_null()) {
        return true;
    }
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
            return false;
        }
        hour = std::int64_t(value);
        return true;
    }
    if (it->is_number_integer()) {
        hour = it->get<std::int64_t>();
        return true;
    }
    return false;
}

// An element's "title": a text, or none when absent or null. False when it is of another type.
bool readTitle(const read_json& element, std::optional<QString>& title)
{
    const auto it = element.find("title");
    if (it == element.end() || it->is_null()) {
        return true;
    }
    if (!it->is_string()) {
        return false;
    }
    title = QString::fromStdString(it->get_ref<const std::string&>());
    return true;
}

}  // namespace

DailyTimeBlocks DailyTimeBlocks::parse(const std::optional<QString>& text)
{
    DailyTimeBlocks out;
    if (!text || text->isEmpty()) {
        return out;
    }
    const read_json doc = platform::parseJson<read_json>(text->toStdString());
    if (doc.is_discarded() || !doc.is_array()) {
        return out;
    }
    // Where each hour's block stands, so that a column of many blocks reads in linear time.
    std::unordered_map<std::int64_t, std::size_t> at;
    for (const read_json& element : doc) {
        if (!element.is_object()) {
            break;
        }
        std::optional<std::int64_t> hour;
        std::optional<QString> title;
        if (!readHour(element, hour) || !readTitle(element, title)) {
            break;
        }
        if (hour && title) {
            const auto [it, added] = at.try_emplace(*hour, out.blocks_.size());
            if (added) {
                out.blocks_.push_back({*hour, std::move(*title)});
            } else {
                out.blocks_[it->second].title = std::move(*title);
            }
        }
    }
    return out;
}

OrderedJson DailyTimeBlocks::toJson() const
{
    OrderedJson list = OrderedJson::array();
    for (const Block& b : blocks_) {
        OrderedJson element = OrderedJson::object();
        element["hour"] = b.hour;
        element["title"] = b.title.toStdString();
        list.push_back(std::move(element));
    }
    return list;
}

std::optional<QString> DailyTimeBlocks::title(std::int64_t hour) const
{
    const auto it = std::find_if(blocks_.begin(), blocks_.end(), [hour](const Block& b) { return b.hour == hour; });
    if (it == blocks_.end()) {
        return std::nullopt;
    }
    return it->title;
}

void DailyTimeBlocks::set(std::int64_t hour, const QString& title)
{
    const auto it = std::find_if(blocks_.begin(), blocks_.end(), [hour](const Block& b) { return b.hour == hour; });
    if (it != blocks_.end()) {
        it->title = title;
    } else {
        blocks_.push_back({hour, title});
    }
}

void DailyTimeBlocks::remove(std::int64_t hour)
{
    std::erase_if(blocks_, [hour](const Block& b) { return b.hour == hour; });
}

}  // namespace plenora
