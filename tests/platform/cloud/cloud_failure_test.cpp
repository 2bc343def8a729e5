/*
 * Checks how CloudFailure turns an HTTP error reply into a message, a status and a code, how
 * CloudSession is read from a token reply and from its own stored form, and how its expiry is
 * compared with the Clock. The session tests fix the Clock and reset it at the end, so times
 * derived from "now" are exact.
 */
#include "platform/cloud/cloud_failure.h"
#include "platform/cloud/cloud_session.h"
#include "platform/net/http_response.h"
#include "platform/system/clock.h"

#include <gtest/gtest.h>

using namespace plenora;
using namespace plenora::platform;

namespace {

// The message is taken from the first non-blank string among "msg", "message", "error_description"
// and "error". The code is taken from "error_code", or else from a string "code". A numeric code
// such as 500 is ignored. When no text is found, including for non-JSON bodies, arrays and empty
// bodies, the message becomes "Error del servidor (status)".
TEST(CloudFailureTest, MessageIsTheCloudsTextInOrderOfPreference)
{
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        QString message;
        QString code;
    };
    const Case cases[] = {
        {"auth msg wins", 400,
         R"({"code":400,"error_code":"invalid_credentials","msg":"Invalid login credentials","message":"x"})",
         "Invalid login credentials", "invalid_credentials"},
        {"table message", 409, R"({"code":"23505","message":"duplicate key","error":"x"})", "duplicate key", "23505"},
        {"oauth pair", 400, R"({"error":"invalid_grant","error_description":"Invalid Refresh Token"})",
         "Invalid Refresh Token", ""},
        {"error alone", 403, R"({"error":"forbidden"})", "forbidden", ""},
        {"empty and non-text fields are skipped", 422, R"({"msg":"  ","message":42,"error":"taken"})", "taken", ""},
        {"no text field", 500, R"({"code":500})", "Error del servidor (500)", ""},
        {"not json", 502, "<html>Bad gateway</html>", "Error del servidor (502)", ""},
        {"array", 400, R"(["msg"])", "Error del servidor (400)", ""},
        {"empty body", 503, "", "Error del servidor (503)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpResponse response;
        response.statusCode = c.status;
        response.body = c.body;
        const CloudFailure f = CloudFailure::fromResponse(response);
        EXPECT_EQ(f.message(), c.message);
        // text() always adds the "Exception: " prefix to the message.
        EXPECT_EQ(f.text(), "Exception: " + c.message);
        EXPECT_EQ(f.status(), c.status);
        EXPECT_EQ(f.code(), c.code);
    }
}

// An explicit expires_at is used as is. Otherwise expires_in is added to the fixed clock, so
// 1,700,000,000 + 3,600 gives 1,700,003,600. Oversized values are clamped to 253,402,300,799, and
// a negative expires_in expires at the current time. A session needs a non-empty access token, a
// refresh token and a user with an id.
TEST(CloudSessionTest, ReadsTokenAnswersAndItsOwnStoredForm)
{
    Clock::setFixed(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    const plenora::platform::OrderedJson user = {{"id", "u-1"},
                                         {"email", "ana@example.com"},
                                         {"email_confirmed_at", "2024-05-01T10:00:00.123456Z"},
                                         {"user_metadata", {{"name", "Ana"}}},
                                         {"app_metadata", {{"provider", "email"}}}};
    struct Case {
        const char* name;
        plenora::platform::OrderedJson json;
        bool valid;
        qint64 expiresAt;  // seconds; 0 = unknown
    };
    const Case cases[] = {
        {"expires_at wins", {{"access_token", "a"}, {"refresh_token", "r"}, {"expires_at", 1'700'000'500},
                             {"expires_in", 3600}, {"user", user}}, true, 1'700'000'500},
        {"expires_in from now", {{"access_token", "a"}, {"refresh_token", "r"}, {"expires_in", 3600}, {"user", user}},
         true, 1'700'003'600},
        {"no expiry", {{"access_token", "a"}, {"refresh_token", "r"}, {"user", user}}, true, 0},
        // Lifetimes beyond any date are held to the year 9999; those before 1970 or below zero
        // are over already.
        {"expires_at beyond any date", {{"access_token", "a"}, {"refresh_token", "r"}, {"expires_at", 1e300},
                                        {"user", user}}, true, 253'402'300'799},
        {"expires_at past the largest integer", {{"access_token", "a"}, {"refresh_token", "r"},
                                                 {"expires_at", 18'446'744'073'709'551'615ULL}, {"user", user}},
         true, 253'402'300'799},
        {"expires_in beyond any date", {{"access_token", "a"}, {"refresh_token", "r"}, {"expires_in", 1e300},
                                        {"user", user}}, true, 253'402'300'799},
        {"expires_in below zero", {{"access_token", "a"}, {"refresh_token", "r"}, {"expires_in", -1e300},
                                   {"user", user}}, true, 1'700'000'000},
        {"no refresh token", {{"access_token", "a"}, {"user", user}}, false, 0},
        {"empty access token", {{"access_token", ""}, {"refresh_token", "r"}, {"user", user}}, false, 0},
        {"user without id", {{"access_token", "a"}, {"refresh_token", "r"}, {"user", {{"email", "x@y.z"}}}}, false, 0},
        {"no user", {{"access_token", "a"}, {"refresh_token", "r"}}, false, 0},
        {"not an object", plenora::platform::OrderedJson::array({1, 2}), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto session = CloudSession::fromJson(c.json);
        ASSERT_EQ(session.has_value(), c.valid);
        if (!session) {
            continue;
        }
        // An invalid QDateTime stands for an unknown expiry and is compared here as 0.
        EXPECT_EQ(session->expiresAt.isValid() ? session->expiresAt.toSecsSinceEpoch() : 0, c.expiresAt);
        // Stored form must round-trip every field, including the expiry and the full user JSON.
        const auto back = CloudSession::fromStored(session->toStored());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->accessToken, "a");
        EXPECT_EQ(back->refreshToken, "r");
        EXPECT_EQ(back->expiresAt, session->expiresAt);
        EXPECT_EQ(back->user.id, "u-1");
        EXPECT_EQ(back->user.email, "ana@example.com");
        EXPECT_TRUE(back->user.isEmailConfirmed());
        EXPECT_EQ(back->user.userMetadata, (plenora::platform::OrderedJson{{"name", "Ana"}}));
        EXPECT_EQ(back->user.json, user);  // nothing of the user is lost
    }
    // Stored text that is not JSON yields no session rather than throwing.
    EXPECT_FALSE(CloudSession::fromStored("{not json").has_value());
    // Resetting keeps the fixed time from leaking into later tests.
    Clock::reset();
}

// expiresWithin(m) is true when the time left until expiresAt is at most m. With the clock at
// 1,000 and expiry at 1,100, 99 seconds is false and 100 is true. After 200 more seconds the token
// is already over, so even a zero margin is true. An unknown expiry never counts as within.
TEST(CloudSessionTest, ExpiresWithinTheMarginByTheClock)
{
    Clock::setFixed(QDateTime::fromSecsSinceEpoch(1'000, Qt::UTC));
    CloudSession s;
    // unknown expiry
    EXPECT_FALSE(s.expiresWithin(std::chrono::hours(1000)));  // unknown expiry
    s.expiresAt = QDateTime::fromSecsSinceEpoch(1'100, Qt::UTC);
    EXPECT_FALSE(s.expiresWithin(std::chrono::seconds(99)));
    EXPECT_TRUE(s.expiresWithin(std::chrono::seconds(100)));
    Clock::advance(std::chrono::seconds(200));
    EXPECT_TRUE(s.expiresWithin(std::chrono::seconds(0)));
    Clock::reset();
}

}  // namespace
