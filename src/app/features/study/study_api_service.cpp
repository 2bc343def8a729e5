/*
 * Fetches a topic's summary from the configured encyclopedia service and, when it is short, a
 * longer plain-text extract. The extract is split into facts, and the facts become multiple-choice
 * questions and flashcards. Fixed Spanish questions and cards fill in when the facts are too few.
 * Each network coroutine locks a shared pointer to the service for its whole run. A missing URL,
 * any non-200 status, any thrown error and any malformed answer all end as an empty result rather
 * than an exception.
 */
#include "features/study/study_api_service.h"

#include "core/config/service_settings.h"
#include "platform/net/http_client.h"
#include "platform/net/uri_encoding.h"
#include "platform/async/parsed_json.h"
#include "platform/system/bounded_json.h"

#include <QRegularExpression>

#include "platform/system/ordered_json.h"

#include <algorithm>

namespace plenora {

namespace {

// Ordered: the pages of a longer extract are taken in the order the service wrote them.
using Json = platform::OrderedJson;

// A new seed from random_device on each call, so shuffles and picks differ from run to run and
// cannot be reproduced.
std::mt19937 freshGenerator()
{
    std::random_device device;
    return std::mt19937(device());
}

template <typename T>
void shuffle(T& list, std::mt19937& rng)
{
    std::shuffle(list.begin(), list.end(), rng);
}

// Trailing slashes are removed so the paths below, which start with "/", join without a double
// slash. For example, "base//" becomes "base".
QString baseAddress()
{
    QString base = ServiceSettings::value(ServiceSettings::Key::EncyclopediaUrl).trimmed();
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return base;
}

// There is no URL when the configured base fails isAllowedServiceUrl or when the joined text does
// not parse in strict mode.
std::optional<QUrl> serviceUrl(const QString& pathAndQuery)
{
    const QString base = baseAddress();
    if (!ServiceSettings::isAllowedServiceUrl(QUrl(base))) {
        return std::nullopt;
    }
    // The path and query are already encoded: kept byte for byte.
    const QUrl url = QUrl::fromEncoded((base + pathAndQuery).toUtf8(), QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    return url;
}

// The answer's object (a large answer is parsed off the UI thread); none for anything else.
QCoro::Task<std::optional<Json>> parseObject(QByteArray body)
{
    // A body that did not parse, which is marked discarded, or one whose top level is not an
    // object gives none.
    Json json = co_await platform::parseJsonAside<Json>(std::move(body));
    if (json.is_discarded() || !json.is_object()) {
        co_return std::nullopt;
    }
    co_return json;
}

// get<std::string> throws on a non-string value, so each caller checks is_string first.
QString text(const Json& value) { return QString::fromStdString(value.get<std::string>()); }

// lower must already be lowercased. Needles match as substrings, so "cread" matches both "creado"
// and "creada".
bool containsAny(const QString& lower, std::initializer_list<const char*> needles)
{
    for (const char* n : needles) {
        if (lower.contains(QString::fromUtf8(n))) {
            return true;
        }
    }
    return false;
}

}  // namespace

StudyApiService::StudyApiService() : http_(std::make_unique<platform::HttpClient>()) {}

StudyApiService::~StudyApiService() = default;

// The trimmed topic is percent-encoded as a single path segment.
std::optional<QUrl> StudyApiService::summaryUrl(const QString& topic)
{
    return serviceUrl(QStringLiteral("/api/rest_v1/page/summary/") + platform::encodeUriComponent(topic.trimmed()));
}

// Asks for plain text limited to 12 sentences.
std::optional<QUrl> StudyApiService::extendedExtractUrl(const QString& topic)
{
    return serviceUrl(QStringLiteral("/w/api.php?action=query&prop=extracts&explaintext&exsentences=12&format=json") +
                      QStringLiteral("&titles=") + platform::encodeUriComponent(topic.trimmed()));
}

// An absent URL returns at once without a request.
QCoro::Task<std::optional<QByteArray>> StudyApiService::getBody(std::optional<QUrl> url)
{
    if (!url) {
        co_return std::nullopt;
    }
    // The client lives as long as the service; hold the service while the request runs.
    const std::shared_ptr<StudyApiService> self = weak_from_this().lock();
    try {
        // kRequestTimeout bounds the whole request.
        const platform::HttpResponse response =
            co_await http_->get(*url, {}, platform::RequestOptions{.total = kRequestTimeout});
        if (response.statusCode != 200) {
            co_return std::nullopt;
        }
        co_return response.body;
    } catch (...) {
        co_return std::nullopt;
    }
}

// The title defaults to the topic itself. A missing or null extract leaves it empty, but a field
// of the wrong type makes the whole result none. When the extract is shorter than kShortExtract,
// the longer extract replaces it only if it has more characters. If that second request fails, the
// short or empty extract is kept.
QCoro::Task<std::optional<StudyTopicInfo>> StudyApiService::fetchTopicInfo(QString topic)
{
    // Keeps the service alive across both awaits.
    const std::shared_ptr<StudyApiService> self = weak_from_this().lock();
    const std::optional<QByteArray> body = co_await getBody(summaryUrl(topic));
    if (!body) {
        co_return std::nullopt;
    }
    const std::optional<Json> json = co_await parseObject(*body);
    if (!json) {
        co_return std::nullopt;
    }
    QString extract;
    QString title = topic;
    if (const auto it = json->find("extract"); it != json->end() && !it->is_null()) {
        if (!it->is_string()) {
            co_return std::nullopt;
        }
        extract = text(*it);
    }
    if (const auto it = json->find("title"); it != json->end() && !it->is_null()) {
        if (!it->is_string()) {
            co_return std::nullopt;
        }
        title = text(*it);
    }
    if (extract.size() < kShortExtract) {
        const std::optional<QString> longer = co_await fetchExtendedExtract(topic);
        if (longer && longer->size() > extract.size()) {
            extract = *longer;
        }
    }
    co_return StudyTopicInfo{title, extract};
}

// The first page with a non-empty trimmed extract wins. Pages without one are skipped, and an
// extract of the wrong type ends the search with none.
QCoro::Task<std::optional<QString>> StudyApiService::fetchExtendedExtract(QString topic)
{
    const std::shared_ptr<StudyApiService> self = weak_from_this().lock();
    const std::optional<QByteArray> body = co_await getBody(extendedExtractUrl(topic));
    if (!body) {
        co_return std::nullopt;
    }
    const std::optional<Json> json = co_await parseObject(*body);
    if (!json) {
        co_return std::nullopt;
    }
    const auto query = json->find("query");
    if (query == json->end() || !query->is_object()) {
        co_return std::nullopt;
    }
    const auto pages = query->find("pages");
    // The service may send pages as an object keyed per page or as an array; iterating either
    // walks its values.
    if (pages == query->end() || !(pages->is_object() || pages->is_array())) {
        co_return std::nullopt;
    }
    // In the order the service wrote them.
    for (const Json& page : *pages) {
        if (!page.is_object()) {
            continue;
        }
        const auto extract = page.find("extract");
        if (extract == page.end() || extract->is_null()) {
            continue;
        }
        if (!extract->is_string()) {
            co_return std::nullopt;
        }
        const QString trimmed = text(*extract).trimmed();
        if (!trimmed.isEmpty()) {
            co_return trimmed;
        }
    }
    co_return std::nullopt;
}

// Bracketed numeric citations are removed. The text is then split after ".", "!" or "?" followed
// by whitespace, at "; ", and at ", " before a capital letter, including accented ones. Pieces of
// 18 characters or fewer are dropped. For example, "A es un lenguaje de programación. Fue creado
// en 1991[1]; se usa mucho." keeps only the first sentence, because "Fue creado en 1991" has
// exactly 18 characters. Empty input gives an empty list.
QStringList StudyApiService::extractFacts(const QString& input)
{
    static const QRegularExpression citation(QStringLiteral("\\[[0-9]+\\]"));
    static const QRegularExpression separator(
        QStringLiteral("(?<=[.!?])\\s+|;\\s+|,\\s+(?=[A-ZÁÉÍÓÚÑ])"), QRegularExpression::UseUnicodePropertiesOption);
    QString cleaned = input;
    cleaned.remove(citation);
    cleaned = cleaned.trimmed();

    QStringList pieces;
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = separator.globalMatch(cleaned);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Empty matches are skipped so they never cut the text.
        if (m.capturedLength() == 0) {
            continue;
        }
        pieces.append(cleaned.mid(from, m.capturedStart() - from));
        from = m.capturedEnd();
    }
    pieces.append(cleaned.mid(from));

    QStringList kept;
    for (const QString& piece : pieces) {
        const QString p = piece.trimmed();
        if (p.size() > 18) {
            kept.append(p);
        }
    }
    // When every piece was too short, the whole cleaned text becomes one fact.
    if (kept.isEmpty() && !cleaned.isEmpty()) {
        kept.append(cleaned);
    }
    QStringList facts;
    for (QString fact : kept) {
        if (!fact.endsWith(QLatin1Char('.'))) {
            fact += QLatin1Char('.');
        }
        // Duplicates are compared after the period is added, so "Foo" and "Foo." collapse into one
        // fact.
        if (!facts.contains(fact)) {
            facts.append(fact);
        }
    }
    return facts;
}

const std::vector<StudyApiService::WrongTemplate>& StudyApiService::wrongTemplates()
{
    // Built once, on first use. Each entry appends one fixed false tail to whatever title it is
    // given.
    static const std::vector<WrongTemplate> templates = [] {
        std::vector<WrongTemplate> list;
        for (const char* tail : {" es principalmente un videojuego de acción.",
                                 " se usa solo para editar vídeos musicales.",
                                 " fue creado exclusivamente para dispositivos móviles antiguos.",
                                 " no tiene relación con productividad ni aprendizaje.",
                                 " es una red social para compartir fotografías.",
                                 " sirve únicamente para diseñar páginas web.",
                                 " es un sistema operativo desarrollado en la década de 1980.",
                                 " se limita a enviar correos electrónicos."}) {
            const QString suffix = QString::fromUtf8(tail);
            list.push_back([suffix](const QString& title) { return title + suffix; });
        }
        return list;
    }();
    return templates;
}

// The first keyword group that matches wins. k counts from zero, so the generic prompt numbers
// start at 1.
QString StudyApiService::questionPromptForFact(const QString& fact, const QString& title, int k)
{
    const QString lower = fact.toLower();
    if (containsAny(lower, {"desarroll", "cread", "microsoft"})) {
        return QStringLiteral("Sobre ") + title + QStringLiteral(": ¿cuál dato sobre su origen o desarrollo es correcto?");
    }
    if (containsAny(lower, {"permite", "sirve", "utiliza"})) {
        return QStringLiteral("Sobre ") + title + QStringLiteral(": ¿para qué sirve o qué permite hacer?");
    }
    return QStringLiteral("Pregunta ") + QString::number(k + 1) + QStringLiteral(" sobre ") + title +
           QStringLiteral(": elige la afirmación correcta.");
}

// The facts are shuffled and at most five become questions, one per fact. The answer recorded for
// each is the fact itself. Distractors come from the other facts and the false templates in random
// order. Any candidate of 12 characters or fewer, or already present, is skipped.
std::vector<StudyQuestion> StudyApiService::questionsFromFacts(const QStringList& facts, const QString& title)
{
    std::mt19937 rng = freshGenerator();
    const std::vector<WrongTemplate>& templates = wrongTemplates();
    QStringList order = facts;
    shuffle(order, rng);
    std::vector<StudyQuestion> questions;
    for (const QString& fact : order) {
        if (questions.size() >= 5) {
            break;
        }
        QStringList candidates;
        for (const QString& other : facts) {
            if (other != fact) {
                candidates.append(other);
            }
        }
        for (const WrongTemplate& wrong : templates) {
            candidates.append(wrong(title));
        }
        shuffle(candidates, rng);
        QStringList options{fact};
        for (const QString& candidate : candidates) {
            if (options.size() >= 4) {
                break;
            }
            if (candidate == fact || candidate.size() <= 12 || options.contains(candidate)) {
                continue;
            }
            options.append(candidate);
        }
        std::uniform_int_distribution<int> pick(0, int(templates.size()) - 1);
        // If the candidates gave fewer than four options, random template statements are added
        // until there are four distinct ones.
        while (options.size() < 4) {
            const QString statement = templates[size_t(pick(rng))](title);
            if (!options.contains(statement)) {
                options.append(statement);
            }
        }
        shuffle(options, rng);
        // k is the count of questions built so far, so prompt numbers follow output order.
        const int k = int(questions.size());
        questions.push_back({questionPromptForFact(fact, title, k), options, fact});
    }
    return questions;
}

// The first option in each row is the correct one; it is taken from the unshuffled list. Each
// question gets its own freshly seeded shuffle.
std::vector<StudyQuestion> StudyApiService::genericSpanishQuestions(const QString& t)
{
    const std::vector<std::pair<QString, QStringList>> table{
        {QStringLiteral("¿Cuál es el propósito principal de ") + t + QStringLiteral("?"),
         {QStringLiteral("Aprender y aplicar conocimientos útiles sobre ") + t + QStringLiteral("."),
          QStringLiteral("Evitar por completo cualquier tema relacionado."),
          QStringLiteral("Memorizar sin comprender ni practicar."), QStringLiteral("Usarlo solo una vez y olvidarlo.")}},
        {QStringLiteral("¿Qué estrategia ayuda a dominar ") + t + QStringLiteral("?"),
         {QStringLiteral("Practicar con tarjetas y repaso espaciado."),
          QStringLiteral("Estudiar todo de golpe la noche anterior."), QStringLiteral("No hacer preguntas ni ejercicios."),
          QStringLiteral("Copiar respuestas sin leer.")}},
        {QStringLiteral("¿Cómo sabes que entiendes ") + t + QStringLiteral("?"),
         {QStringLiteral("Puedes explicarlo con tus propias palabras."), QStringLiteral("Solo recuerdas el título del tema."),
          QStringLiteral("Evitas cualquier evaluación."), QStringLiteral("No puedes dar ningún ejemplo.")}},
        {QStringLiteral("¿Qué actitud favorece aprender ") + t + QStringLiteral("?"),
         {QStringLiteral("Curiosidad, constancia y repaso regular."), QStringLiteral("Prisa y distracciones constantes."),
          QStringLiteral("Abandonar al primer error."), QStringLiteral("Estudiar sin pausas ni descanso.")}},
        {QStringLiteral("¿Qué incluye una buena sesión de ") + t + QStringLiteral("?"),
         {QStringLiteral("Leer, practicar con preguntas y repasar tarjetas."), QStringLiteral("Solo leer sin hacer nada más."),
          QStringLiteral("Evitar tomar notas."), QStringLiteral("Ignorar lo que no entiendes.")}},
    };
    std::vector<StudyQuestion> questions;
    for (const auto& [prompt, options] : table) {
        QStringList shuffled = options;
        std::mt19937 rng = freshGenerator();
        shuffle(shuffled, rng);
        questions.push_back({prompt, shuffled, options.first()});
    }
    return questions;
}

// Passed-in info saves the network round trip. Fewer than three generated questions, which means
// fewer than three facts, fall back to the generic set. That set uses the fetched title when there
// is one and the raw topic otherwise.
QCoro::Task<std::vector<StudyQuestion>> StudyApiService::fetchQuestions(QString topic, std::optional<StudyTopicInfo> info)
{
    // Keeps the service alive across the fetch.
    const std::shared_ptr<StudyApiService> self = weak_from_this().lock();
    if (!info) {
        info = co_await fetchTopicInfo(topic);
    }
    if (info) {
        const QStringList facts = extractFacts(info->extract);
        if (!facts.isEmpty()) {
            std::vector<StudyQuestion> questions = questionsFromFacts(facts, info->title);
            if (questions.size() >= 3) {
                questions.resize(std::min<size_t>(questions.size(), 5));
                co_return questions;
            }
        }
    }
    co_return genericSpanishQuestions(info ? info->title : topic);
}

// The checks run in order, so a fact with both "es un" and "permite" gets the "¿Qué es" front.
QString StudyApiService::flashcardFront(const QString& fact, const QString& title)
{
    const QString lower = fact.toLower();
    if (containsAny(lower, {"es un", "es una"})) {
        return QStringLiteral("¿Qué es ") + title + QStringLiteral("?");
    }
    if (containsAny(lower, {"permite", "sirve para"})) {
        return QStringLiteral("¿Para qué sirve ") + title + QStringLiteral("?");
    }
    if (containsAny(lower, {"desarroll", "microsoft", "cread"})) {
        return QStringLiteral("¿Quién o cómo surgió ") + title + QStringLiteral("?");
    }
    return QStringLiteral("Sobre ") + title + QStringLiteral(": ¿qué afirmación es cierta?");
}

// Text over 120 characters is cut to 117 plus an ellipsis. For example, 200 characters become 118.
// If the cut would split a surrogate pair, it moves back one so the whole pair is dropped.
QString StudyApiService::shortened(const QString& text)
{
    if (text.size() <= 120) {
        return text;
    }
    qsizetype cut = 117;
    if (text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate()) {
        --cut;
    }
    return text.left(cut) + QChar(0x2026);
}

// skip removes that many cards from the front, clamped to 0..5. For example, skip 2 keeps the last
// three.
std::vector<LessonFlashcard> StudyApiService::fallbackFlashcards(const QString& title, const QString& extract, int skip)
{
    std::vector<LessonFlashcard> cards{
        {QStringLiteral("¿Qué es ") + title + QStringLiteral("?"), extract.trimmed()},
        {QStringLiteral("¿Para qué puedes usar ") + title + QStringLiteral("?"),
         QStringLiteral("Para aprender, practicar y aplicar ideas relacionadas con ") + title + QStringLiteral(".")},
        {QStringLiteral("¿Cómo repasar ") + title + QStringLiteral(" eficazmente?"),
         QStringLiteral("Lee, responde preguntas y repasa tarjetas poco a poco.")},
        {QStringLiteral("¿Qué debes recordar de ") + title + QStringLiteral("?"), shortened(extract)},
        {QStringLiteral("Define ") + title + QStringLiteral(" en una frase."),
         title + QStringLiteral(" es un tema que estás estudiando para ampliar tus conocimientos.")},
    };
    const int drop = std::clamp(skip, 0, 5);
    cards.erase(cards.begin(), cards.begin() + drop);
    return cards;
}

// At most six fact cards are made. Under four, fallback cards are appended, skipping as many as
// there are fact cards. For example, 2 facts plus 3 fallbacks give 5 cards, and 0 facts give all 5
// fallbacks. The result is capped at six.
std::vector<LessonFlashcard> StudyApiService::flashcardsFromSummary(const QString& extract, const QString& title)
{
    const QStringList facts = extractFacts(extract);
    std::vector<LessonFlashcard> cards;
    for (const QString& fact : facts.mid(0, 6)) {
        cards.push_back({flashcardFront(fact, title), fact});
    }
    if (cards.size() < 4) {
        for (LessonFlashcard& card : fallbackFlashcards(title, extract, int(cards.size()))) {
            cards.push_back(std::move(card));
        }
    }
    if (cards.size() > 6) {
        cards.resize(6);
    }
    return cards;
}

QStringList StudyApiService::congratsTexts()
{
    return {QStringLiteral("¡Increíble! Completaste todas las lecciones."),
            QStringLiteral("¡Lo lograste! Tu dedicación brilla."),
            QStringLiteral("¡Felicidades! Cada lección te acerca a tus metas."),
            QStringLiteral("¡Excelente trabajo! Sigue así, vas genial."),
            QStringLiteral("¡Muy bien! Aprender es un acto de amor propio."),
            QStringLiteral("¡Completado! Tu futuro yo te lo agradece.")};
}

QString StudyApiService::randomCongrats()
{
    const QStringList texts = congratsTexts();
    std::mt19937 rng = freshGenerator();
    // A uniform pick over the list, which must not be empty for this range to be valid.
    std::uniform_int_distribution<int> pick(0, int(texts.size()) - 1);
    return texts.at(pick(rng));
}

// make_shared gives the shared ownership that weak_from_this in the coroutines needs in order to
// lock.
const platform::Provider<std::shared_ptr<StudyApiService>> studyApiServiceProvider{
    "studyApiServiceProvider", [](platform::Ref&) { return std::make_shared<StudyApiService>(); }};

}  // namespace plenora
