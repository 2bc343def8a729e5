// Which URL hosts name this machine, against Qt Network's own reading of the same addresses.
#include "platform/net/loopback_host.h"

#include <QHostAddress>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using plenora::platform::isLoopbackHost;

// Qt Network's answer for a host as a URL gives it.
bool qtSaysLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    // A host that is not an address, such as example.com or localhost.example.com, gives a null
    // QHostAddress, and the null check makes that false.
    return !address.isNull() && address.isLoopback();
}

TEST(LoopbackHost, AgreesWithQtNetworkOnHostsAsUrlsGiveThem)
{
    const struct {
        const char* url;
        bool loopback;
    } cases[] = {
        {"http://localhost:8080/", true},        {"http://LocalHost/", true},
        {"http://127.0.0.1:54321/auth", true},   {"http://127.255.3.9/", true},
        {"http://127.1/", true},                 {"http://0x7f.0.0.1/", true},
        {"http://[::1]:9000/", true},            {"http://[0:0:0:0:0:0:0:1]/", true},
        {"http://[::ffff:127.0.0.1]/", true},    {"http://[::FFFF:7f00:2]/", true},
        {"http://128.0.0.1/", false},            {"http://10.0.0.1/", false},
        {"http://[::2]/", false},                {"http://[::ffff:10.0.0.1]/", false},
        {"http://localhost.example.com/", false}, {"http://127.0.0.1.example.com/", false},
        {"http://example.com/", false},          {"http://1270.0.0.1/", false},
    };
    for (const auto& c : cases) {
        // Both checks get the host that QUrl hands back, not the raw text of the URL, so IPv6
        // literals arrive without their brackets; the trace prints the URL next to that host.
        const QString host = QUrl(QString::fromLatin1(c.url)).host();
        SCOPED_TRACE(std::string(c.url) + " -> " + host.toStdString());
        // Each case is held against both the function under test and Qt's reading, so a host where
        // the two disagree fails on exactly one of these two lines.
        EXPECT_EQ(isLoopbackHost(host), c.loopback);
        EXPECT_EQ(qtSaysLoopback(host), c.loopback);
    }
}

}  // namespace
