// The encyclopedia's answers for a study topic: summary, longer extract and the questions made
// from them.
#include "fuzz_support.h"

#include "features/study/study_api_service.h"

using namespace plenora;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int status = fuzz::statusFrom(data, size);
    // All three requests below get this same answer.
    fuzz::answerWith(status, fuzz::bytes(data, size));
    auto service = std::make_shared<StudyApiService>();
    const QString topic = QStringLiteral("Fotosíntesis");
    std::optional<StudyTopicInfo> info;
    // The lambda takes its arguments by value so they live in the coroutine frame; the result goes
    // out through a pointer because run drops a task's value.
    fuzz::run([](std::shared_ptr<StudyApiService> s, QString t, std::optional<StudyTopicInfo>* out) -> QCoro::Task<void> {
        *out = co_await s->fetchTopicInfo(t);
    }(service, topic, &info));
    fuzz::run(service->fetchExtendedExtract(topic));
    // The questions are made from the summary got above, which may be empty.
    fuzz::run(service->fetchQuestions(topic, info));
    return 0;
}
