// The other JSON the program keeps in its database and reads back: the reflection page's
// content and the gratitude lines of a day plan.
#include "fuzz_support.h"

#include "data/repositories/daily_wellness.h"
#include "data/repositories/onboarding_reflection.h"
#include "platform/system/bounded_json.h"

#include <exception>

using namespace plenora;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::text(data, size);
    const plenora::platform::OrderedJson decoded = platform::parseJson(text.toStdString());
    if (decoded.is_object()) {
        try {
            (void)OnboardingReflection::fromJson(decoded);
        } catch (const std::exception&) {
            // The page then shows the default reflection.
        }
    }
    // The day plan's gratitude column as the day's wellness record reads it: never fails, and
    // always gives three lines.
    DailyPlan::Fields fields;
    fields.gratitudeJson = text;
    const DailyWellness wellness = DailyWellness::fromPlan(DailyPlan(fields));
    if (wellness.gratitude().size() != 3) {
        __builtin_trap();
    }
    return 0;
}
