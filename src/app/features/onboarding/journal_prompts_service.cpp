/*
 * Builds the day's journal content: four distinct prompts from a fixed list of 102, plus an
 * optional quote of the day from a web service. getDailyPrompts derives a seed from the local date
 * with dayIndex and seedFor, and drawIndices turns that seed into four distinct list indices. The
 * same day therefore always gives the same four prompts in the same order. fetchQuote then builds
 * the quote service's "/api/today" address, fetches it and passes the JSON to quoteFrom; any
 * failure there leaves the quote empty and the prompts unaffected. dailyJournalPromptsProvider
 * exposes the result through DailyJournalPromptsLoader.
 */
#include "features/onboarding/journal_prompts_service.h"

#include "core/config/service_settings.h"
#include "platform/net/http_client.h"
#include "platform/async/parsed_json.h"
#include "platform/system/bounded_json.h"
#include "platform/system/clock.h"
#include "platform/system/rng.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace plenora {

// Built once on first call. Its element count is also the draw range in drawIndices, so adding or
// removing a prompt changes which prompts every day draws.
const std::array<QString, 102>& JournalPromptsService::prompts()
{
    static const std::array<QString, 102> list = {
        QStringLiteral("¿Qué significa éxito para ti hoy?"),
        QStringLiteral("¿Qué quiero cultivar este ciclo?"),
        QStringLiteral("¿Qué me da energía por las mañanas?"),
        QStringLiteral("¿Qué puedo soltar con amor?"),
        QStringLiteral("¿Qué aprendí ayer que quiero recordar?"),
        QStringLiteral("¿Qué pequeño gesto de amor propio haré hoy?"),
        QStringLiteral("¿Qué relación quiero nutrir esta semana?"),
        QStringLiteral("¿Qué miedo puedo transformar en acción?"),
        QStringLiteral("¿Qué me haría sentir orgullx al final del día?"),
        QStringLiteral("¿Qué hábito quiero reforzar hoy?"),
        QStringLiteral("¿Qué me gustaría perdonarme?"),
        QStringLiteral("¿Qué momento de gratitud viví recientemente?"),
        QStringLiteral("¿Qué límites necesito establecer con cariño?"),
        QStringLiteral("¿Qué sueño quiero acercar un paso más?"),
        QStringLiteral("¿Qué me hace sentir en paz?"),
        QStringLiteral("¿Qué conversación importante pospondré?"),
        QStringLiteral("¿Qué parte de mí quiero celebrar hoy?"),
        QStringLiteral("¿Qué energía quiero traer a mis interacciones?"),
        QStringLiteral("¿Qué puedo simplificar en mi rutina?"),
        QStringLiteral("¿Qué me inspira cuando me siento bloqueadx?"),
        QStringLiteral("¿Qué cuerpo necesita mi atención hoy?"),
        QStringLiteral("¿Qué meta a largo plazo me emociona?"),
        QStringLiteral("¿Qué haría si supiera que no puedo fallar?"),
        QStringLiteral("¿Qué emoción necesito escuchar sin juzgar?"),
        QStringLiteral("¿Qué acto de creatividad me llama?"),
        QStringLiteral("¿Qué persona admira algo que yo también tengo?"),
        QStringLiteral("¿Qué cambio pequeño tendría gran impacto?"),
        QStringLiteral("¿Qué me gustaría que dijeran de mí en un año?"),
        QStringLiteral("¿Qué momento de silencio necesito?"),
        QStringLiteral("¿Qué valor quiero honrar hoy?"),
        QStringLiteral("¿Qué me costó ayer y qué aprendí?"),
        QStringLiteral("¿Qué me hace sentir viva/o?"),
        QStringLiteral("¿Qué puedo delegar o pedir ayuda?"),
        QStringLiteral("¿Qué rutina matutina me sirve de verdad?"),
        QStringLiteral("¿Qué quiero dejar de postergar?"),
        QStringLiteral("¿Qué belleza noté hoy que pasé por alto?"),
        QStringLiteral("¿Qué conversación interna quiero cambiar?"),
        QStringLiteral("¿Qué logro pequeño merece celebración?"),
        QStringLiteral("¿Qué me gustaría explorar fuera de mi zona de confort?"),
        QStringLiteral("¿Qué necesita mi descanso esta noche?"),
        QStringLiteral("¿Qué promesa me hago a mí mismx?"),
        QStringLiteral("¿Qué me conecta con mi propósito?"),
        QStringLiteral("¿Qué situación puedo ver desde otra perspectiva?"),
        QStringLiteral("¿Qué talento subestimo?"),
        QStringLiteral("¿Qué me gustaría escuchar de alguien que quiero?"),
        QStringLiteral("¿Qué hábito tóxico estoy listx para soltar?"),
        QStringLiteral("¿Qué me llena de curiosidad últimamente?"),
        QStringLiteral("¿Qué acción alinea mi día con mis valores?"),
        QStringLiteral("¿Qué versión de mí quiero ser mañana?"),
        QStringLiteral("¿Qué agradezco de mi cuerpo hoy?"),
        QStringLiteral("¿Qué historia sobre mí quiero reescribir?"),
        QStringLiteral("¿Qué me da esperanza en momentos difíciles?"),
        QStringLiteral("¿Qué ritual me ancla al presente?"),
        QStringLiteral("¿Qué conversación pendiente me pesa?"),
        QStringLiteral("¿Qué cosa hermosa quiero crear esta semana?"),
        QStringLiteral("¿Qué me enseñó un error reciente?"),
        QStringLiteral("¿Qué energía quiero soltar antes de dormir?"),
        QStringLiteral("¿Qué me hace sentir capaz y fuerte?"),
        QStringLiteral("¿Qué pequeña aventura puedo planear?"),
        QStringLiteral("¿Qué necesito escuchar de mi intuición?"),
        QStringLiteral("¿Qué relación con el tiempo quiero cultivar?"),
        QStringLiteral("¿Qué me gustaría decirle a mi yo de hace un año?"),
        QStringLiteral("¿Qué me hace sentir en casa, esté donde esté?"),
        QStringLiteral("¿Qué hábito de pensamiento quiero cambiar?"),
        QStringLiteral("¿Qué me motiva cuando la energía baja?"),
        QStringLiteral("¿Qué regalo invisible puedo dar hoy?"),
        QStringLiteral("¿Qué parte de mi día quiero hacer más consciente?"),
        QStringLiteral("¿Qué me gustaría aprender solo por curiosidad?"),
        QStringLiteral("¿Qué me ayuda a volver al centro?"),
        QStringLiteral("¿Qué conversación conmigo mismx necesito tener?"),
        QStringLiteral("¿Qué me hace sentir plenitud sin lograr nada?"),
        QStringLiteral("¿Qué quiero que recuerde de este ciclo?"),
        QStringLiteral("¿Qué acción de hoy refleja quién quiero ser?"),
        QStringLiteral("¿Qué me gustaría abrazar con más compasión?"),
        QStringLiteral("¿Qué me emociona del futuro cercano?"),
        QStringLiteral("¿Qué silencio necesito escuchar hoy?"),
        QStringLiteral("¿Qué pequeña victoria de ayer pasé por alto?"),
        QStringLiteral("¿Qué me gustaría cultivar en mis relaciones?"),
        QStringLiteral("¿Qué me hace sentir auténticx?"),
        QStringLiteral("¿Qué puedo hacer hoy que mi yo futuro agradecerá?"),
        QStringLiteral("¿Qué me recuerda que estoy exactamente donde debo estar?"),
        QStringLiteral("¿Qué pregunta quiero explorar esta semana?"),
        QStringLiteral("¿Qué me nutre más allá de lo material?"),
        QStringLiteral("¿Qué quiero manifestar con intención clara?"),
        QStringLiteral("¿Qué me hace sentir conectadx con la naturaleza?"),
        QStringLiteral("¿Qué ritual de cierre quiero para mi día?"),
        QStringLiteral("¿Qué me enseña mi cuerpo cuando lo escucho?"),
        QStringLiteral("¿Qué historia quiero contar con mi vida?"),
        QStringLiteral("¿Qué me gustaría perdonar en los demás?"),
        QStringLiteral("¿Qué me hace sentir libre?"),
        QStringLiteral("¿Qué pequeño acto de valentía puedo hacer hoy?"),
        QStringLiteral("¿Qué me recuerda mi fortaleza interior?"),
        QStringLiteral("¿Qué quiero priorizar cuando todo parece urgente?"),
        QStringLiteral("¿Qué me hace sonreír genuinamente?"),
        QStringLiteral("¿Qué aprendizaje quiero integrar hoy?"),
        QStringLiteral("¿Qué me gustaría soltar antes de que termine el día?"),
        QStringLiteral("¿Qué me conecta con mi comunidad?"),
        QStringLiteral("¿Qué deseo profundo merece atención?"),
        QStringLiteral("¿Qué me hace sentir en armonía conmigo mismx?"),
        QStringLiteral("¿Qué legado quiero construir día a día?"),
        QStringLiteral("¿Qué me inspira a seguir adelante?"),
        QStringLiteral("¿Qué momento de hoy quiero vivir con plena presencia?"),
    };
    return list;
}

JournalPromptsService::JournalPromptsService() : http_(std::make_unique<platform::HttpClient>()) {}

JournalPromptsService::~JournalPromptsService() = default;

// Whole days since local midnight on 1 January: any time on 1 January gives 0, and 10:00 on 2
// February gives 32.
int JournalPromptsService::dayIndex(const QDateTime& now)
{
    const QDateTime local = now.toLocalTime();
    const QDateTime newYear(QDate(local.date().year(), 1, 1), QTime(0, 0));
    // Milliseconds are scaled to microseconds and divided by the 86,400,000,000 microseconds in a
    // day.
    const qint64 elapsedUs = newYear.msecsTo(local) * 1000;
    return int(elapsedUs / 86'400'000'000LL);
}

std::int64_t JournalPromptsService::seedFor(const QDateTime& now)
{
    // The day index times 7919 plus the year, so day 3 of year Y seeds with 23757 + Y.
    return std::int64_t(dayIndex(now)) * 7919 + now.toLocalTime().date().year();
}

std::array<int, 4> JournalPromptsService::drawIndices(std::int64_t seed)
{
    // The generator's raw output is fixed by its definition; the range mapping is ours (a
    // library distribution may differ between platforms). Values past the last whole multiple
    // of the count are drawn again, so every index is equally likely.
    platform::Rng rng(static_cast<std::uint64_t>(seed));
    std::mt19937_64& engine = rng.engine();
    // count is the 102 entries of prompts(), read from the array type at compile time.
    constexpr std::uint64_t count = std::tuple_size_v<std::remove_cvref_t<decltype(prompts())>>;
    // Accepted raws are 0 up to the last value below the largest multiple of count that fits. The
    // number of accepted values is then an exact multiple of count, so raw % count is uniform.
    constexpr std::uint64_t limit = std::mt19937_64::max() - (std::mt19937_64::max() % count) - 1;
    std::array<int, 4> out{};
    int held = 0;
    // Ends after four distinct indices; with 102 possible indices, the loop always finds four.
    while (held < 4) {
        const std::uint64_t raw = engine();
        if (raw > limit) {
            continue;
        }
        const int index = int(raw % count);
        // Searches only the indices already held; a repeat is dropped and another value is drawn.
        if (std::find(out.begin(), out.begin() + held, index) == out.begin() + held) {
            out[size_t(held++)] = index;
        }
    }
    return out;
}

std::optional<QString> JournalPromptsService::quoteFromBody(const QByteArray& body)
{
    // Parses the bytes in place. quoteFrom rejects a discarded value, as a failed parse produces.
    return quoteFrom(platform::parseJson<nlohmann::json>(std::string_view(body.constData(), size_t(body.size()))));
}

std::optional<QString> JournalPromptsService::quoteFrom(const nlohmann::json& decoded)
{
    // Only the first element of a non-empty array is read; anything else gives no quote.
    if (decoded.is_discarded() || !decoded.is_array() || decoded.empty() || !decoded[0].is_object()) {
        return std::nullopt;
    }
    const nlohmann::json& first = decoded[0];
    const auto q = first.find("q");
    const auto a = first.find("a");
    // A quote without its text or its author is not shown.
    if (q == first.end() || a == first.end() || !q->is_string() || !a->is_string()) {
        return std::nullopt;
    }
    // [{"q":"Q","a":"A"}] becomes «Q» — A.
    return QStringLiteral("«") + QString::fromStdString(q->get<std::string>()) + QStringLiteral("» — ") +
           QString::fromStdString(a->get<std::string>());
}

QCoro::Task<std::optional<QString>> JournalPromptsService::fetchQuote()
{
    // The allowed-address check runs on the configured address before "/api/today" is added.
    QUrl url = ServiceSettings::url(ServiceSettings::Key::QuoteApiUrl);
    if (!ServiceSettings::isAllowedServiceUrl(url)) {
        co_return std::nullopt;
    }
    QString path = url.path();
    // Trailing slashes are removed, so a path of "/base/" becomes "/base/api/today" and an empty
    // path becomes "/api/today"; the rest of the URL is kept.
    while (path.endsWith(u'/')) {
        path.chop(1);
    }
    url.setPath(path + QStringLiteral("/api/today"));
    try {
        platform::RequestOptions options;
        // kQuoteTimeout bounds the whole request; running past it throws, which the catch turns
        // into no quote.
        options.total = kQuoteTimeout;
        const platform::HttpResponse response = co_await http_->get(url, {}, options);
        if (response.statusCode != 200) {
            co_return std::nullopt;
        }
        // A non-200 status, a failed parse or a reply of the wrong shape all give nullopt instead
        // of an error.
        co_return quoteFrom(co_await platform::parseJsonAside<nlohmann::json>(response.body));
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<DailyJournalPrompts> JournalPromptsService::getDailyPrompts()
{
    DailyJournalPrompts result;
    // The prompts are chosen before the quote is awaited and never depend on it.
    for (const int i : drawIndices(seedFor(platform::Clock::now()))) {
        result.prompts << prompts()[size_t(i)];
    }
    // The result is returned only after the quote request finishes or fails, which can take up to
    // kQuoteTimeout.
    result.quote = co_await fetchQuote();
    co_return result;
}

// Each evaluation of the factory builds a new service held by a shared_ptr.
const platform::Provider<std::shared_ptr<JournalPromptsService>> journalPromptsServiceProvider{
    "journalPromptsServiceProvider", [](platform::Ref&) { return std::make_shared<JournalPromptsService>(); }};

AsyncValue<DailyJournalPrompts> DailyJournalPromptsLoader::build(platform::Ref& ref)
{
    // The loader's state is whatever startLoad returns for the service, read from
    // journalPromptsServiceProvider, and its getDailyPrompts.
    return startLoad(ref.read(journalPromptsServiceProvider), &JournalPromptsService::getDailyPrompts);
}

const platform::NotifierProvider<DailyJournalPromptsLoader> dailyJournalPromptsProvider{"dailyJournalPromptsProvider"};

}  // namespace plenora
