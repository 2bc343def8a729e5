/*
 * Tests the study service in two halves: first its pure text helpers, driven by tables of cases
 * (splitting an extract into facts, building questions and prompts, flashcard fronts and backs,
 * shortening long text), then its encyclopedia fetches against a fake HTTP server. The fixture
 * points the encyclopedia address setting at that server before each test and makes a new service,
 * so canned replies and request logs never leak between tests. Its helpers register a summary
 * reply per topic path, register the longer-extract reply under /w/api.php, and await
 * fetchTopicInfo. Each network case checks both the returned info and which requests actually
 * reached the server.
 */
#include "features/study/study_api_service.h"

#include "core/config/service_settings.h"
#include "platform/system/ordered_json.h"
#include "support/app_fixture.h"
#include "support/await.h"
#include "support/fake_http_server.h"
#include "support/resetting_server.h"
#include "support/ui_stall_watch.h"

#include <QElapsedTimer>
#include <QSet>

#include <gtest/gtest.h>

namespace plenora {
namespace {

using test::FakeHttpReply;
using test::FakeHttpServer;

// The topic is appended to this prefix; the server logs it percent-encoded, as the first
// encyclopedia test checks.
const QString kSummaryPath = QStringLiteral("/api/rest_v1/page/summary/");

// Citation marks such as [1] and [12][3] are dropped, each fact ends with a period, and text that
// is empty or only marks gives no facts. A comma followed by a lowercase word keeps the sentence
// whole.
TEST(StudyFacts, SplitAndCleanUp)
{
    // The text is kept as UTF-8 bytes and read with fromUtf8 below, so accented letters and the
    // inverted question mark compare correctly.
    struct Case {
        const char* text;
        QStringList facts;
    };
    const std::vector<Case> cases{
        {"El Sol es una estrella[1]; su luz tarda ocho minutos en llegar.",
         {QStringLiteral("El Sol es una estrella."), QStringLiteral("su luz tarda ocho minutos en llegar.")}},
        {"La ciudad tiene un puerto muy antiguo, Valencia lo amplió en 1990",
         {QStringLiteral("La ciudad tiene un puerto muy antiguo."), QStringLiteral("Valencia lo amplió en 1990.")}},
        {"La ciudad tiene un puerto muy antiguo, que fue ampliado en 1990",
         {QStringLiteral("La ciudad tiene un puerto muy antiguo, que fue ampliado en 1990.")}},
        {"Es breve. Muy corto.", {QStringLiteral("Es breve. Muy corto.")}},
        {"  Corto[12][3].  ", {QStringLiteral("Corto.")}},
        {"", {}},
        {"   [4]  ", {}},
        // The mark stays with its sentence; repeats go; an accented capital after a comma splits.
        {"¿Sabías que el agua hierve a cien grados? El agua es un líquido común. El agua es un líquido común.",
         {QStringLiteral("¿Sabías que el agua hierve a cien grados?."), QStringLiteral("El agua es un líquido común.")}},
        {"Muchos ríos cruzan la región entera, Ávila está muy cerca de ellos",
         {QStringLiteral("Muchos ríos cruzan la región entera."), QStringLiteral("Ávila está muy cerca de ellos.")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StudyApiService::extractFacts(QString::fromUtf8(c.text)), c.facts) << c.text;
    }
}

// Each sentence differs only by its number, so joined with spaces they split back into exactly n
// distinct facts; the tests vary n to cross the count thresholds.
QStringList numberedFacts(int n)
{
    QStringList facts;
    for (int i = 1; i <= n; ++i) {
        facts.append(QStringLiteral("Dato número %1 sobre el tema de hoy.").arg(i));
    }
    return facts;
}

QString joined(const QStringList& facts) { return facts.join(QLatin1Char(' ')); }

// Six facts give five questions, each with four distinct options that include its answer, and the
// five answers are five different facts.
TEST(StudyQuestions, FromSixFactsAndFromTooFew)
{
    const QStringList facts = numberedFacts(6);
    const std::vector<StudyQuestion> questions = StudyApiService::questionsFromFacts(facts, QStringLiteral("Tema"));
    ASSERT_EQ(questions.size(), 5u);
    QSet<QString> answers;
    for (size_t k = 0; k < questions.size(); ++k) {
        const StudyQuestion& q = questions[k];
        EXPECT_EQ(q.options.size(), 4);
        EXPECT_EQ(QSet<QString>(q.options.begin(), q.options.end()).size(), 4) << q.options.join(QLatin1Char(0x7c)).toStdString();
        EXPECT_TRUE(q.options.contains(q.correctAnswer));
        EXPECT_TRUE(facts.contains(q.correctAnswer));
        // Questions are numbered from one, so the question at index k reads k + 1.
        EXPECT_EQ(q.prompt, QStringLiteral("Pregunta %1 sobre Tema: elige la afirmación correcta.").arg(k + 1));
        answers.insert(q.correctAnswer);
    }
    EXPECT_EQ(answers.size(), 5);

    // One fact: its options are filled with the wrong statements about the title.
    const std::vector<StudyQuestion> one = StudyApiService::questionsFromFacts(numberedFacts(1), QStringLiteral("Tema"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].options.size(), 4);
    for (const QString& option : one[0].options) {
        EXPECT_TRUE(option == one[0].correctAnswer || option.startsWith(QStringLiteral("Tema "))) << option.toStdString();
    }

    // Through fetchQuestions: two facts are too few, three are enough.
    StudyApiService service;
    // Passing the info means no request is made, since the fake server is not set up for this
    // service here. Two facts yield the generic set instead.
    const auto generic = test::await(
        service.fetchQuestions(QStringLiteral("x"), StudyTopicInfo{QStringLiteral("Tema"), joined(numberedFacts(2))}));
    ASSERT_EQ(generic.size(), 5u);
    EXPECT_EQ(generic[0].prompt, QStringLiteral("¿Cuál es el propósito principal de Tema?"));
    EXPECT_EQ(generic[0].correctAnswer, QStringLiteral("Aprender y aplicar conocimientos útiles sobre Tema."));
    EXPECT_EQ(generic[4].prompt, QStringLiteral("¿Qué incluye una buena sesión de Tema?"));
    const auto three = test::await(
        service.fetchQuestions(QStringLiteral("x"), StudyTopicInfo{QStringLiteral("Tema"), joined(numberedFacts(3))}));
    // Three facts are enough, and three facts give three questions, one per fact.
    EXPECT_EQ(three.size(), 3u);
    const auto none = test::await(
        service.fetchQuestions(QStringLiteral("x"), StudyTopicInfo{QStringLiteral("Tema"), QString()}));
    EXPECT_EQ(none.size(), 5u);
}

// The generic set's answers come in a fixed order, each placed among four options.
TEST(StudyQuestions, GenericOptionsHoldTheirAnswer)
{
    const auto questions = StudyApiService::genericSpanishQuestions(QStringLiteral("francés"));
    ASSERT_EQ(questions.size(), 5u);
    const QStringList expectedAnswers{
        QStringLiteral("Aprender y aplicar conocimientos útiles sobre francés."),
        QStringLiteral("Practicar con tarjetas y repaso espaciado."),
        QStringLiteral("Puedes explicarlo con tus propias palabras."),
        QStringLiteral("Curiosidad, constancia y repaso regular."),
        QStringLiteral("Leer, practicar con preguntas y repasar tarjetas."),
    };
    for (size_t i = 0; i < questions.size(); ++i) {
        EXPECT_EQ(questions[i].correctAnswer, expectedAnswers[int(i)]);
        EXPECT_EQ(questions[i].options.size(), 4);
        EXPECT_TRUE(questions[i].options.contains(questions[i].correctAnswer));
    }
}

// The prompt and the front are chosen separately: "Se utiliza" gives the purpose prompt but the
// general front, and "La gravedad es universal." gives the plain prompt but the "¿Qué es" front.
// Matching ignores case, as "CREADA" shows.
TEST(StudyTexts, PromptAndFrontRules)
{
    const QString t = QStringLiteral("Excel");
    struct Case {
        const char* fact;
        QString prompt;
        QString front;
    };
    const QString origin = QStringLiteral("Sobre Excel: ¿cuál dato sobre su origen o desarrollo es correcto?");
    const QString purpose = QStringLiteral("Sobre Excel: ¿para qué sirve o qué permite hacer?");
    const QString plain = QStringLiteral("Pregunta 3 sobre Excel: elige la afirmación correcta.");
    const std::vector<Case> cases{
        {"Excel es una hoja de cálculo desarrollada por Microsoft.", origin, QStringLiteral("¿Qué es Excel?")},
        {"Fue CREADA en 1985.", origin, QStringLiteral("¿Quién o cómo surgió Excel?")},
        {"Permite hacer cálculos.", purpose, QStringLiteral("¿Para qué sirve Excel?")},
        {"Se utiliza en oficinas.", purpose, QStringLiteral("Sobre Excel: ¿qué afirmación es cierta?")},
        {"Sirve para ordenar datos.", purpose, QStringLiteral("¿Para qué sirve Excel?")},
        {"La gravedad es universal.", plain, QStringLiteral("¿Qué es Excel?")},
        {"Tiene muchas filas.", plain, QStringLiteral("Sobre Excel: ¿qué afirmación es cierta?")},
    };
    for (const Case& c : cases) {
        const QString fact = QString::fromUtf8(c.fact);
        // The index passed is zero-based; the plain prompt shows it plus one, so 2 reads "Pregunta
        // 3".
        EXPECT_EQ(StudyApiService::questionPromptForFact(fact, t, 2), c.prompt) << c.fact;
        EXPECT_EQ(StudyApiService::flashcardFront(fact, t), c.front) << c.fact;
    }
}

// The first card's back is the trimmed extract, while the fourth keeps the extract exactly as
// given, surrounding spaces included.
TEST(StudyCards, FallbackSkipAndCut)
{
    const QString extract = QStringLiteral("  Breve texto.  ");
    const auto all = StudyApiService::fallbackFlashcards(QStringLiteral("Sol"), extract, 0);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0], (LessonFlashcard{QStringLiteral("¿Qué es Sol?"), QStringLiteral("Breve texto.")}));
    EXPECT_EQ(all[1].back, QStringLiteral("Para aprender, practicar y aplicar ideas relacionadas con Sol."));
    EXPECT_EQ(all[2].front, QStringLiteral("¿Cómo repasar Sol eficazmente?"));
    EXPECT_EQ(all[3], (LessonFlashcard{QStringLiteral("¿Qué debes recordar de Sol?"), extract}));
    EXPECT_EQ(all[4], (LessonFlashcard{QStringLiteral("Define Sol en una frase."),
                                       QStringLiteral("Sol es un tema que estás estudiando para ampliar tus conocimientos.")}));
    // The skip count is clamped to 0..5 and drops cards from the front. For example, skip 2 keeps
    // three cards (all[2] through all[4]), -1 keeps all five, and 6 keeps none.
    for (int skip = -1; skip <= 6; ++skip) {
        const auto cards = StudyApiService::fallbackFlashcards(QStringLiteral("Sol"), extract, skip);
        const int kept = 5 - std::clamp(skip, 0, 5);
        ASSERT_EQ(int(cards.size()), kept) << skip;
        if (kept > 0) {
            EXPECT_EQ(cards.back(), all.back());
            EXPECT_EQ(cards.front(), all[size_t(5 - kept)]);
        }
    }

    // Up to 120 UTF-16 units are kept as they are. At 121, the text is cut to 117 units and the
    // ellipsis is added, giving 118 units.
    const QString a120(120, QLatin1Char('a'));
    EXPECT_EQ(StudyApiService::shortened(a120), a120);
    const QString a121(121, QLatin1Char('a'));
    EXPECT_EQ(StudyApiService::shortened(a121), QString(117, QLatin1Char('a')) + QChar(0x2026));
    // An emoji whose two halves stand at units 116 and 117 is not cut in half.
    const QString emoji = QString(116, QLatin1Char('b')) + QStringLiteral("😀") + QString(10, QLatin1Char('b'));
    // Cutting at 117 units would leave the first half of the surrogate pair alone, so the cut
    // moves back to 116.
    const QString cut = StudyApiService::shortened(emoji);
    EXPECT_EQ(cut, QString(116, QLatin1Char('b')) + QChar(0x2026));
    // Here the pair sits at units 115 and 116, inside the first 117, so it stays whole before the
    // ellipsis.
    const QString emojiBefore = QString(115, QLatin1Char('b')) + QStringLiteral("😀") + QString(10, QLatin1Char('b'));
    EXPECT_EQ(StudyApiService::shortened(emojiBefore), QString(115, QLatin1Char('b')) + QStringLiteral("😀…"));
}

// The facts fill the first backs. Below four facts, generic cards pad the total to five, ending
// with the definition card. Four facts give exactly four cards, and eight are capped at six.
TEST(StudyCards, FromSummaryByFactCount)
{
    struct Case {
        int facts;
        size_t cards;
        int factCards;
    };
    for (const Case& c : {Case{0, 5, 0}, Case{1, 5, 1}, Case{2, 5, 2}, Case{3, 5, 3}, Case{4, 4, 4}, Case{8, 6, 6}}) {
        const QString extract = joined(numberedFacts(c.facts));
        const auto cards = StudyApiService::flashcardsFromSummary(extract, QStringLiteral("Tema"));
        ASSERT_EQ(cards.size(), c.cards) << c.facts;
        for (int i = 0; i < c.factCards; ++i) {
            EXPECT_EQ(cards[size_t(i)].back, numberedFacts(c.facts)[i]);
        }
        if (c.facts < 4) {
            EXPECT_EQ(cards.back().front, QStringLiteral("Define Tema en una frase."));
        }
    }
    // An empty extract: the five generic cards, the first and fourth with an empty back.
    const auto empty = StudyApiService::flashcardsFromSummary(QString(), QStringLiteral("Tema"));
    // The cards checked here are the two whose backs, in fallbackFlashcards, carry the extract
    // itself.
    EXPECT_TRUE(empty[0].back.isEmpty());
    EXPECT_TRUE(empty[3].back.isEmpty());
}

// Each test gets a fresh fake server and service, and SetUp makes the service read the
// encyclopedia address that was just set.
class StudyEncyclopediaTest : public test::AppTest {
protected:
    void SetUp() override
    {
        ServiceSettings::set(ServiceSettings::Key::EncyclopediaUrl, server.baseUrl().toString());
        service = std::make_shared<StudyApiService>();
    }

    void summary(const QString& topicPath, FakeHttpReply reply) { server.on("GET", kSummaryPath + topicPath, reply); }
    // The pages object is wrapped as query.pages. OrderedJson keeps keys in the order written, so
    // the service sees pages in that order.
    void extended(const plenora::platform::OrderedJson& pages)
    {
        plenora::platform::OrderedJson body;
        body["query"]["pages"] = pages;
        server.on("GET", QStringLiteral("/w/api.php"), FakeHttpReply::json(QByteArray::fromStdString(body.dump())));
    }
    // This waits for the fetch. An empty optional means the answer was refused or never came.
    std::optional<StudyTopicInfo> fetch(const QString& topic) { return test::await(service->fetchTopicInfo(topic)); }
    qsizetype extendedRequests() { return server.requests("GET", QStringLiteral("/w/api.php")).size(); }

    FakeHttpServer server;
    std::shared_ptr<StudyApiService> service;
};

// nlohmann::json dumps the UTF-8 from toStdString, so accented titles reach the service as they
// would from a real server.
QByteArray summaryJson(const QString& title, const QString& extract)
{
    return QByteArray::fromStdString(
        nlohmann::json{{"title", title.toStdString()}, {"extract", extract.toStdString()}}.dump());
}

TEST_F(StudyEncyclopediaTest, LongArticleAndEncoding)
{
    const QString article = QStringLiteral(
        "La historia de México abarca miles de años[1]. Los olmecas fueron una de las primeras culturas. "
        "Tenochtitlan fue fundada en 1325; la conquista española comenzó en 1519. "
        "La independencia se proclamó en 1810, México se volvió república en 1824.");
    summary(QStringLiteral("Historia de México"), FakeHttpReply::json(summaryJson(QStringLiteral("Historia de México"), article)));
    // The topic is trimmed before the request (see the target checked below), while the title
    // comes from the answer.
    const auto info = fetch(QStringLiteral("  Historia de México "));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, QStringLiteral("Historia de México"));
    EXPECT_EQ(info->extract, article);
    // The article is well over 80 characters, so no longer extract is requested.
    EXPECT_EQ(extendedRequests(), 0);
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests().at(0).target, QByteArray("/api/rest_v1/page/summary/Historia%20de%20M%C3%A9xico"));

    const auto questions = test::await(service->fetchQuestions(QStringLiteral("Historia de México"), info));
    EXPECT_EQ(questions.size(), 5u);
    EXPECT_EQ(server.requestCount(), 1);  // the given info is not fetched again
    const auto cards = StudyApiService::flashcardsFromSummary(info->extract, info->title);
    // This long article splits into more than six facts, so the cards stop at the cap of six.
    EXPECT_EQ(cards.size(), 6u);

    // The extended request's address, as sent.
    const QUrl url = *StudyApiService::extendedExtractUrl(QStringLiteral(" it's (a) ~test*! "));
    EXPECT_EQ(url.toEncoded(), server.baseUrl().toEncoded() +
                                   "/w/api.php?action=query&prop=extracts&explaintext&exsentences=12&format=json"
                                   "&titles=it's%20(a)%20~test*!");
}

// An extract under 80 characters asks for the longer one, which replaces it only when it is
// strictly longer. For example, 79 then 200 gives 200, but 79 then 79 keeps the first.
TEST_F(StudyEncyclopediaTest, ShortExtractAsksForTheLongerOne)
{
    struct Case {
        int length;
        int secondLength;
        bool extendedAsked;
        int resultLength;
    };
    const std::vector<Case> cases{
        {79, 200, true, 200},  // longer second answer replaces it
        {79, 79, true, 79},    // an equal one does not
        {80, 200, false, 80},  // 80 characters are enough
        {0, 150, true, 150},
    };
    for (const Case& c : cases) {
        server.clearRequests();
        const QString first(c.length, QLatin1Char('x'));
        // The escaped \n becomes a newline inside the JSON string. A result length equal to
        // secondLength shows that the leading spaces and the newline are trimmed.
        const QString second = QStringLiteral("  ") + QString(c.secondLength, QLatin1Char('y')) + QStringLiteral("\\n");
        summary(QStringLiteral("Sol"), FakeHttpReply::json(summaryJson(QStringLiteral("Sol"), first)));
        // Pages in the order sent: a page without extract and a blank one are passed over.
        extended(plenora::platform::OrderedJson::parse(
            "{\"-1\": {\"title\": \"x\"}, \"9\": {\"extract\": \"   \"}, \"3\": {\"extract\": \"" +
            second.toStdString() + "\"}, \"1\": {\"extract\": \"zzz\"}}"));
        const auto info = fetch(QStringLiteral("Sol"));
        ASSERT_TRUE(info) << c.length;
        EXPECT_EQ(extendedRequests(), c.extendedAsked ? 1 : 0) << c.length;
        EXPECT_EQ(info->extract.size(), c.resultLength) << c.length << " " << c.secondLength;
        if (c.extendedAsked) {
            const auto req = server.requests("GET", QStringLiteral("/w/api.php")).at(0);
            EXPECT_EQ(req.rawQuery, QByteArray("action=query&prop=extracts&explaintext&exsentences=12&format=json&titles=Sol"));
        }
    }
}

TEST_F(StudyEncyclopediaTest, MissingTitleKeepsTheTopicAsTyped)
{
    // With a null title, the topic as typed is kept, outer spaces included. The extract is 72
    // characters, so the longer extract is requested too, and the empty pages leave it as it is.
    summary(QStringLiteral("luna"), FakeHttpReply::json(QByteArray(
                                        "{\"extract\": \"La Luna es un satélite natural que gira alrededor de la Tierra cada mes.\","
                                        " \"title\": null}")));
    extended(plenora::platform::OrderedJson::object());
    const auto info = fetch(QStringLiteral(" luna "));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, QStringLiteral(" luna "));
    const auto cards = StudyApiService::flashcardsFromSummary(info->extract, info->title);
    // The untrimmed title yields two spaces inside the card's front.
    EXPECT_EQ(cards.front().front, QStringLiteral("¿Qué es  luna ?"));
}

TEST_F(StudyEncyclopediaTest, BadAnswersGiveNothing)
{
    // Each reply is refused: a wrong type for the extract or title, any status other than 200
    // (including 201), a truncated body, and a top-level array.
    const std::vector<std::pair<const char*, FakeHttpReply>> cases{
        {"extract 5", FakeHttpReply::json("{\"title\": \"Sol\", \"extract\": 5}")},
        {"title list", FakeHttpReply::json("{\"title\": [1], \"extract\": \"x\"}")},
        {"404", FakeHttpReply::json(summaryJson(QStringLiteral("Sol"), QStringLiteral("x")), 404)},
        {"201", FakeHttpReply::json(summaryJson(QStringLiteral("Sol"), QStringLiteral("x")), 201)},
        {"malformed", FakeHttpReply::json("{\"title\": \"Sol\", \"extract\": ")},
        {"array", FakeHttpReply::json("[]")},
    };
    // Registering the same path again replaces the previous reply, so each case is checked on its
    // own.
    for (const auto& [name, reply] : cases) {
        summary(QStringLiteral("Sol"), reply);
        EXPECT_FALSE(fetch(QStringLiteral("Sol"))) << name;
    }
    // Nothing listening.
    ServiceSettings::set(ServiceSettings::Key::EncyclopediaUrl, FakeHttpServer::refusingUrl().toString());
    EXPECT_FALSE(fetch(QStringLiteral("Sol")));
    // A plain-http address that is not on this machine is not asked at all.
    ServiceSettings::set(ServiceSettings::Key::EncyclopediaUrl, QStringLiteral("http://example.com"));
    EXPECT_FALSE(fetch(QStringLiteral("Sol")));

    // Without info, fetchQuestions tries the summary once and falls back to the generic five.
    ServiceSettings::set(ServiceSettings::Key::EncyclopediaUrl, server.baseUrl().toString());
    server.clearRequests();
    summary(QStringLiteral("Sol"), FakeHttpReply::withStatus(500));
    // The 500 reply gives no info, so the generic five are returned, after exactly one summary
    // request.
    const auto questions = test::await(service->fetchQuestions(QStringLiteral("Sol"), std::nullopt));
    ASSERT_EQ(questions.size(), 5u);
    EXPECT_EQ(questions[0].prompt, QStringLiteral("¿Cuál es el propósito principal de Sol?"));
    EXPECT_EQ(server.requests("GET", kSummaryPath + QStringLiteral("Sol")).size(), 1);
}

// An encyclopedia that answers one object of 80,000 keys (1.3 MB) to the summary and to the longer
// extract: both are read off the UI thread in linear time and hold no article, so the lesson
// goes on with the topic as typed; an answer past the size limit is no article either.
TEST_F(StudyEncyclopediaTest, AHugeAnswerIsNoArticleAndTheWindowStaysResponsive)
{
    // The object holds no title or extract, so the topic as typed becomes the title with an empty
    // extract. Because that empty extract is under 80 characters, the longer extract is requested
    // once and refused the same way.
    const QByteArray huge = test::objectOfManyKeys();
    summary(QStringLiteral("Python"), FakeHttpReply::json(huge));
    server.on("GET", QStringLiteral("/w/api.php"), FakeHttpReply::json(huge));
    // This records how long the UI thread goes without processing events while the fetch runs.
    test::UiStallWatch watch;
    const auto info = fetch(QStringLiteral("Python"));
    EXPECT_LT(watch.longestStall(), test::kResponsiveBound);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, QStringLiteral("Python"));
    EXPECT_TRUE(info->extract.isEmpty());
    EXPECT_EQ(extendedRequests(), 1);

    // The body is over 9 MiB, so the answer is refused outright rather than kept with the topic as
    // title.
    summary(QStringLiteral("Sol"), FakeHttpReply::json("{\"title\":\"" + QByteArray(9 * 1024 * 1024, 'x') + "\"}"));
    EXPECT_FALSE(fetch(QStringLiteral("Sol")));
}

// A connection reset before the answer: the lesson's one summary request reaches the server once.
TEST_F(StudyEncyclopediaTest, AResetConnectionIsAskedOnce)
{
    // The server closes each connection before replying. The logged request lines show that the
    // summary is not requested again and that the generic questions follow.
    test::ResettingServer resetting;
    ServiceSettings::set(ServiceSettings::Key::EncyclopediaUrl, resetting.url(QString()).toString());
    const auto questions = test::await(service->fetchQuestions(QStringLiteral("Sol"), std::nullopt));
    EXPECT_EQ(questions.size(), 5u);
    EXPECT_EQ(resetting.requestLines(), QList<QByteArray>{"GET /api/rest_v1/page/summary/Sol HTTP/1.1"});
}

TEST_F(StudyEncyclopediaTest, BadExtendedAnswersKeepTheShortExtract)
{
    summary(QStringLiteral("Sol"), FakeHttpReply::json(summaryJson(QStringLiteral("Sol"), QStringLiteral("Corto."))));
    // The body has no query, no pages, pages of the wrong type, is not JSON, or has an extract
    // that is not a string; each leaves the short summary extract in place.
    for (const QByteArray& body : {QByteArray("{}"), QByteArray("{\"query\": {}}"), QByteArray("{\"query\": {\"pages\": 3}}"),
                                   QByteArray("nope"), QByteArray("{\"query\": {\"pages\": {\"1\": {\"extract\": 7}}}}")}) {
        server.on("GET", QStringLiteral("/w/api.php"), FakeHttpReply::json(body));
        const auto info = fetch(QStringLiteral("Sol"));
        ASSERT_TRUE(info) << body.constData();
        EXPECT_EQ(info->extract, QStringLiteral("Corto.")) << body.constData();
    }
}

TEST_F(StudyEncyclopediaTest, SlowAnswerGivesNothingAfterEightSeconds)
{
    // Headers come only after 12 seconds, longer than the service waits.
    summary(QStringLiteral("Sol"), FakeHttpReply::json(summaryJson(QStringLiteral("Sol"), QString(100, QLatin1Char('x'))))
                                       .withHeadersDelay(std::chrono::seconds(12)));
    QElapsedTimer timer;
    timer.start();
    // The await is allowed 11 seconds, so only the service's own time limit can end the fetch. The
    // bounds of 7.5 to 10.5 seconds hold it near eight.
    const auto info = test::await(service->fetchTopicInfo(QStringLiteral("Sol")), std::chrono::seconds(11));
    EXPECT_FALSE(info);
    EXPECT_GE(timer.elapsed(), 7500);
    EXPECT_LT(timer.elapsed(), 10500);
}

}  // namespace
}  // namespace plenora
