// The parts that need no server: listener texts, one connection, the counters, the log's escaping.
#include "Support.hpp"
#include "cimserver/common/Log.hpp"
#include "cimserver/common/Memory.hpp"
#include "cimserver/common/Text.hpp"
#include "cimserver/http/Connection.hpp"
#include "cimserver/http/Counters.hpp"
#include "cimserver/http/Settings.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <regex>

using namespace cimserver::http;

namespace {

TEST(Listener, ReadsAddresses) {
    const std::tuple<const char*, bool, const char*, bool> cases[] = {
        {"127.0.0.1:5988", false, "http://127.0.0.1:5988", true},
        {"127.9.9.9:0", true, "https://127.9.9.9:0", true},
        {"localhost:1", false, "http://127.0.0.1:1", true},
        {"[::1]:65535", false, "http://[::1]:65535", true},
        {"http://0.0.0.0:80", true, "http://0.0.0.0:80", false},
        {"HTTPS://[::]:5989", false, "https://[::]:5989", false},
        {"[::ffff:127.0.0.1]:1", false, "http://[::ffff:127.0.0.1]:1", false},
    };
    for (const auto& [text, tlsConfigured, url, loopback] : cases) {
        const auto listener = parseListener(text, tlsConfigured);
        EXPECT_EQ(listener.url(), url);
        EXPECT_EQ(listener.loopback(), loopback) << text;
    }
    for (const char* text : {"", "5988", "127.0.0.1", "127.0.0.1:", "127.0.0.1:65536", "127.0.0.1:-1", "127.0.0.1:80x",
                             "::1:80", "[127.0.0.1]:80", "host.example:80", "127.1:80", "ftp://127.0.0.1:21"}) {
        EXPECT_THROW(parseListener(text, false), std::invalid_argument) << text;
    }
}

/// Its handshake ends when the test says so.
struct SlowStream : Stream {
    void handshake(Done done) override { handshaken = std::move(done); }
    void read(char*, std::size_t, Done) override { reads = true; }
    void write(const std::string&, const std::string&, Done) override {}
    void finish(Done) override {}
    void close() override {}
    std::string certificateUser() override { return {}; }

    Done handshaken;
    bool reads = false;
};

TEST(Connection, StaysClosedWhenItsHandshakeHadEnded) {
    Services services(Settings(), {});
    unsigned closed = 0;
    services.onClosed = [&closed](Connection&) { ++closed; };
    auto* const stream = new SlowStream;
    const Sender sender{1, "a", "1", "a"};
    const auto connection = std::make_shared<Connection>(services, std::unique_ptr<Stream>(stream), sender, false);
    connection->start();
    connection->close();
    std::exchange(stream->handshaken, nullptr)({}, 0);
    EXPECT_FALSE(stream->reads);
    EXPECT_EQ(closed, 1U);
}

TEST(Memory, IsBoundedInAllAndForEachPeerButNotForSmallRequests) {
    using cimserver::MemoryAccount;
    using cimserver::MemoryBudget;
    constexpr auto kFree = MemoryBudget::kFree;
    MemoryBudget budget(4 * kFree);
    MemoryAccount first(budget, "one");
    EXPECT_TRUE(first.hold(4 * kFree));
    EXPECT_FALSE(first.grow(1)) << "three quarters of all are the peer's";
    EXPECT_TRUE(first.refused());
    MemoryAccount small(budget, "one");
    EXPECT_TRUE(small.hold(kFree));
    MemoryAccount other(budget, "other");
    EXPECT_FALSE(other.hold(kFree + 1)) << "all is used";
    EXPECT_TRUE(other.hold(kFree));
    first.release();
    EXPECT_FALSE(first.refused());
    EXPECT_TRUE(other.hold(3 * kFree));
    other.shrink(2 * kFree);
    EXPECT_TRUE(first.hold(2 * kFree));
}

TEST(Counters, TellWhatHappened) {
    Counters counters;
    counters.connected();
    for (int i = 0; i < 196; ++i) {
        counters.answered(200, std::chrono::microseconds(100));
    }
    for (const unsigned status : {200U, 200U, 401U}) { // the slowest of a hundred, and one more
        counters.answered(status, std::chrono::milliseconds(10));
    }
    counters.answered(503, std::chrono::microseconds(100));
    EXPECT_EQ(counters.text(), "requests=200 client-errors=1 server-errors=1 failed-logins=0 timeouts=0 connections=1 "
                               "connections-refused=0 latency-us mean=248 p50=128 p99=10000 max=10000");
    Counters slow;
    slow.answered(200, std::chrono::hours(240)); // longer than the last class, 2^39 microseconds
    EXPECT_THAT(slow.text(), testing::HasSubstr(" p99=549755813888 "));
}

TEST(Text, HasNoUserInfo) {
    const std::pair<const char*, const char*> cases[] = {
        {"ftp://ann:a@b@host/x@y and sftp://ann@host", "ftp://***@host/x@y and sftp://***@host"},
        {"url=\"http://host\" mail a@b", "url=\"http://host\" mail a@b"},
        {"root%2Fx%3AC.U%3D%22FTP%3a%2f%2fann%3Asecret%40host%2Fa%40b",
         "root%2Fx%3AC.U%3D%22FTP%3a%2f%2f***%40host%2Fa%40b"},
        {"http%3A%2F%2Fann:secret@host", "http%3A%2F%2F***@host"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(cimserver::withoutUserInfo(text), expected);
    }
    EXPECT_EQ(cimserver::quote(std::string(110, 'x') + "http://ann:secret@host").find("ann"), std::string::npos);
}

TEST(Log, KeepsOneEntryOneLineAndItsLevel) {
    using namespace cimserver;
    const support::TempDir dir;
    log::configure({dir / "log", log::Level::Error});
    log::write(log::Level::Warning, "test", "below the level");
    log::write(log::Level::Error, "test", "a\nforged\x1b[2J entry\x7f \xC3\xA4\xF0\x9F\x98\x80 \xC2\x9B\xFF\x9B\xE9");
    log::write(log::Level::Error, "test", "\xC0\x80\xED\xA0\x80\xE2\x82");
    log::audit("always");
    const std::string forged =
        "error test: a\\nforged\\x1b[2J entry\\x7f \xC3\xA4\xF0\x9F\x98\x80 \\xc2\\x9b\\xff\\x9b\\xe9\n";
    const std::string broken = "error test: \\xc0\\x80\\xed\\xa0\\x80\\xe2\\x82\n";
    EXPECT_EQ(std::regex_replace(support::contentOf(dir / "log"), std::regex("[0-9][^ \n]* (?=error|audit)"), ""),
              forged + broken + "audit cimserverd: always\n");
    ::chmod((dir / "log").c_str(), 0604);
    std::filesystem::rename(dir / "log", dir / "moved");
    log::reopen();
    log::audit("http://ann:secret@host");
    EXPECT_THAT(support::contentOf(dir / "log"), testing::EndsWith("audit cimserverd: http://***@host\n"));
    EXPECT_EQ(std::filesystem::status(dir / "log").permissions(), std::filesystem::perms(0604));
    EXPECT_THROW(log::configure({"/proc/nonexistent/log", {}}), std::runtime_error);
}

} // namespace
