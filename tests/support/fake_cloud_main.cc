// A fake cloud for trying the program by hand: prints the config.local.json lines that point the
// program at it, then serves until it is stopped (Ctrl+C), writing one line per request and the
// rows a table call sends. Optional arguments: an e-mail and a password to create an account with.
//
//   build/debug/tests/fake_cloud_server ana@example.com secreto123
#include "support/fake_cloud.h"

#include <csignal>
#include <cstdio>
#include <mutex>

int main(int argc, char** argv)
{
    using plenora::test::FakeCloud;
    using plenora::test::FakeHttpReply;
    using plenora::test::FakeHttpRequest;

    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);  // before the server's threads start

    FakeCloud cloud;
    if (argc >= 3) {
        cloud.addUser(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    }
    static std::mutex out;
    cloud.setInterceptor([](const FakeHttpRequest& r) -> std::optional<FakeHttpReply> {
        std::lock_guard lock(out);
        std::printf("%s %s\n", r.method.constData(), r.target.constData());
        // Table rows only: the bodies of the account calls carry passwords and tokens.
        if (r.path.startsWith(QLatin1String("/rest/v1/")) && !r.body.isEmpty()) {
            std::printf("  %s\n", r.body.constData());
        }
        std::fflush(stdout);
        return std::nullopt;
    });
    std::printf("{\n  \"SUPABASE_URL\": \"%s\",\n  \"SUPABASE_ANON_KEY\": \"%s\"\n}\n",
                cloud.url().toString().toUtf8().constData(), cloud.anonKey().toUtf8().constData());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
}
