#pragma once

#include "data/repositories/async_load_notifier.h"
#include "data/repositories/async_value.h"
#include "platform/async/lifetime_guard.h"
#include "platform/state/provider.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace plenora {

namespace platform {
class HttpClient;
}

// The day's journal questions and, when the quote service answered, the quote of the day.
struct DailyJournalPrompts {
    QStringList prompts;
    std::optional<QString> quote;
    bool operator==(const DailyJournalPrompts&) const = default;
};

// Chooses the day's four journal questions from a fixed list with a draw seeded by the date,
// and fetches the quote of the day from the quote service (QuoteApiUrl).
class JournalPromptsService {
public:
    JournalPromptsService();
    virtual ~JournalPromptsService();

    // The 102 prompts; the draw picks indices, so their order is part of what a day shows.
    static const std::array<QString, 102>& prompts();

    // Whole 24-hour periods elapsed since 1 January, 00:00 local time, of the year of `now`.
    static int dayIndex(const QDateTime& now);
    // dayIndex × 7919 + year.
    static std::int64_t seedFor(const QDateTime& now);
    // Four distinct prompt indices, in the order first drawn from a generator seeded with the
    // seed (the same on every machine).
    static std::array<int, 4> drawIndices(std::int64_t seed);
    // The quote of a response body: a JSON array whose first element is an object with the
    // texts "q" and "a" gives "«q» — a"; anything else gives none.
    static std::optional<QString> quoteFromBody(const QByteArray& body);
    static std::optional<QString> quoteFrom(const nlohmann::json& decoded);

    // The day's prompts and quote (never fails: any trouble with the quote gives none).
    virtual QCoro::Task<DailyJournalPrompts> getDailyPrompts();

    static constexpr std::chrono::milliseconds kQuoteTimeout{4000};

private:
    QCoro::Task<std::optional<QString>> fetchQuote();

    std::unique_ptr<platform::HttpClient> http_;
};

extern const platform::Provider<std::shared_ptr<JournalPromptsService>> journalPromptsServiceProvider;

// The day's prompts, computed once when first read and kept, unchanged, for the life of the
// container (also across midnight).
class DailyJournalPromptsLoader : public AsyncLoadNotifier<DailyJournalPrompts> {
public:
    AsyncValue<DailyJournalPrompts> build(platform::Ref& ref) override;
};

extern const platform::NotifierProvider<DailyJournalPromptsLoader> dailyJournalPromptsProvider;

}  // namespace plenora
