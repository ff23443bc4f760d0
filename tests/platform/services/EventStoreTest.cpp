#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/core/Application.h"
#include "platform/services/EventStore.h"
#include "platform/services/EventUpload.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalSocial.h"
#include "platform/services/ServiceHub.h"

namespace mf {
namespace {

namespace fs = std::filesystem;

class EventStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("mf-events-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / EventStore::FILE_NAME).string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // A hub storing into `path`, delivering to a backend that answers after half a second.
    LocalEventSink& OpenHub(ServiceHub& hub) {
        auto sink = std::make_unique<LocalEventSink>(LocalEventSinkOptions{0.5, 0.0, 1});
        LocalEventSink& s = *sink;
        hub.OpenEventStore(path, std::move(sink));
        return s;
    }
    static void Run(ServiceHub& hub, double seconds) {
        for (double t = 0; t < seconds; t += 0.05) hub.AnimationStep(0.05f);
    }
    static StoredEvent Design(const std::string& id) {
        StoredEvent e;
        e.kind = "design";
        e.name = id;
        return e;
    }
    static std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
    std::string path;
};

// What the clients are told is in the database at once, in order, and reaches the backend in
// a batch, after which it is marked sent; the kinds keep what each needs and nothing more.
// The UTC text each stored event carries, whatever the device clock says.
struct UtcTextCase {
    const char* name;
    Clock::TimePoint at;
    const char* text;
};

class EventUtcText : public ::testing::TestWithParam<UtcTextCase> {
protected:
    void TearDown() override {
        Clock::now = [] { return std::chrono::system_clock::now(); };
    }
};

TEST_P(EventUtcText, IsTheMomentOfTheClockToTheMillisecond) {
    const Clock::TimePoint at = GetParam().at;
    Clock::now = [at] { return at; };
    EXPECT_EQ(EventStore::UtcNowText(), GetParam().text);
}

using namespace std::chrono;
using namespace std::chrono_literals;
INSTANTIATE_TEST_SUITE_P(
    Moments, EventUtcText,
    ::testing::Values(
        UtcTextCase{"AnAfternoon", sys_days{2027y / 1 / 3} + 16h + 45min + 1s + 250ms,
                    "2027-01-03T16:45:01.250Z"},
        UtcTextCase{"JustBeforeMidnight", sys_days{2027y / 1 / 3} + 24h - 1ms,
                    "2027-01-03T23:59:59.999Z"},
        UtcTextCase{"TheUnixEpoch", sys_days{1970y / 1 / 1}, "1970-01-01T00:00:00.000Z"},
        UtcTextCase{"HalfASecondBefore1970", sys_days{1970y / 1 / 1} - 500ms,
                    "1969-12-31T23:59:59.500Z"},
        UtcTextCase{"TheMoonLanding", sys_days{1969y / 7 / 20} + 20h + 17min + 40s + 1ms,
                    "1969-07-20T20:17:40.001Z"},
        UtcTextCase{"FarAhead", sys_days{2200y / 12 / 31} + 25h, "2201-01-01T01:00:00.000Z"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventStoreTest, ClientsStoreAtOnceAndTheBackendGetsThemInOrder) {
    ServiceHub hub;
    LocalEventSink& sink = OpenHub(hub);
    hub.Analytics().Initialize();
    hub.Social().Init({});
    Run(hub, 0.5);  // the social client has started
    hub.Analytics().NewProgressionEvent(ProgressionStatus::Fail, "Level7");
    hub.Analytics().NewDesignEvent("rv:attempt:get_pet:2");
    hub.Social().ActivateApp();
    AdRevenueReport report("ironsource_sdk");
    report.SetRevenue(0.25, "USD");
    report.adNetwork = "net";
    report.adUnit = "rewarded_video";
    report.placement = "Home";
    hub.Attribution().SendAdRevenue(report);

    // Stored before anything was delivered, as a second reader of the file sees it.
    std::string error;
    auto reader = EventStore::OpenExisting(path, error);
    ASSERT_TRUE(reader) << error;
    std::vector<StoredEvent> stored = reader->All();
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[0].kind, "progression");
    EXPECT_EQ(stored[0].status, "fail");
    EXPECT_EQ(stored[0].name, "Level7");
    EXPECT_EQ(stored[1].kind, "design");
    EXPECT_EQ(stored[1].name, "rv:attempt:get_pet:2");
    EXPECT_EQ(stored[2].kind, "activation");
    EXPECT_EQ(stored[3].kind, "ad_revenue");
    EXPECT_EQ(nlohmann::json::parse(stored[3].detail),
              (nlohmann::json{{"source", "ironsource_sdk"}, {"revenue", 0.25}, {"currency", "USD"},
                              {"ad_network", "net"}, {"ad_unit", "rewarded_video"},
                              {"placement", "Home"}}));
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].seq, static_cast<std::int64_t>(i + 1));
        EXPECT_FALSE(stored[i].sent);
        EXPECT_NEAR(stored[i].gameTime, 0.5, 0.06);
        EXPECT_EQ(stored[i].utc.size(), 24u) << stored[i].utc;
    }

    Run(hub, 1.5);
    ASSERT_EQ(sink.Received().size(), 4u);
    EXPECT_EQ(sink.Batches(), 1);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(sink.Received()[i].seq, stored[i].seq);
    EXPECT_EQ(reader->UnsentCount(), 0u);
    for (const StoredEvent& e : reader->All()) EXPECT_TRUE(e.sent);

    // Sent events are not sent again.
    hub.Analytics().NewDesignEvent("level_start:7:0");
    Run(hub, 2.5);
    ASSERT_EQ(sink.Received().size(), 5u);
    EXPECT_EQ(sink.Received()[4].name, "level_start:7:0");
}

// A refused batch stays unsent (also for the next run of the game) and goes again after 2,
// then 4 seconds; once taken it is marked sent.
TEST_F(EventStoreTest, RefusedBatchesStayUnsentAndAreRetriedLater) {
    {
        ServiceHub hub;
        LocalEventSink& sink = OpenHub(hub);
        sink.RefuseNext(1);
        hub.Analytics().Initialize();
        hub.Analytics().NewDesignEvent("a");
        hub.Analytics().NewDesignEvent("b");
        Run(hub, 2.0);  // refused at 0.5, next try at 2.5
        EXPECT_EQ(sink.Batches(), 1);
        EXPECT_EQ(sink.Refused(), 1);
        EXPECT_TRUE(sink.Received().empty());
        EXPECT_EQ(hub.Events()->UnsentCount(), 2u);
    }
    ServiceHub hub;  // the game again, after a quit with the batch undelivered
    LocalEventSink& sink = OpenHub(hub);
    sink.RefuseNext(2);
    EXPECT_EQ(hub.Events()->UnsentCount(), 2u);
    Run(hub, 0.6);  // refused at 0.5
    EXPECT_EQ(sink.Refused(), 1);
    Run(hub, 2.5);  // tried again 2 s later, refused at 3.0
    EXPECT_EQ(sink.Batches(), 2);
    EXPECT_EQ(sink.Refused(), 2);
    EXPECT_EQ(hub.Events()->UnsentCount(), 2u);
    Run(hub, 3.5);  // not yet: 4 s after that
    EXPECT_EQ(sink.Batches(), 2);
    Run(hub, 1.0);
    EXPECT_EQ(sink.Batches(), 3);
    ASSERT_EQ(sink.Received().size(), 2u);
    EXPECT_EQ(sink.Received()[0].name, "a");
    EXPECT_EQ(sink.Received()[1].name, "b");
    EXPECT_EQ(hub.Events()->UnsentCount(), 0u);
}

// The game killed while it stores events: every event it had been told was stored is there
// when the database is opened again, and the database is sound.
TEST_F(EventStoreTest, EveryAcknowledgedEventSurvivesAKill) {
    std::map<long long, long> acknowledged;  // seq → event index
    for (int round = 0; round < 4; ++round) {
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            ::execl(MF_EVENT_STORE_WRITER, MF_EVENT_STORE_WRITER, path.c_str(), "1000000",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        FILE* lines = ::fdopen(out[0], "r");
        ASSERT_NE(lines, nullptr);
        // Killed after a different number of events each round, mid-stream.
        const int killAfter = 40 + 37 * round;
        long long seq = 0;
        long index = 0;
        int seen = 0;
        while (seen < killAfter && std::fscanf(lines, "%lld %ld", &seq, &index) == 2) {
            acknowledged[seq] = index;
            ++seen;
        }
        ::kill(child, SIGKILL);
        // What came through the pipe before the kill was acknowledged too.
        while (std::fscanf(lines, "%lld %ld", &seq, &index) == 2) acknowledged[seq] = index;
        std::fclose(lines);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;
        ASSERT_GE(seen, killAfter) << "the writer stopped early";
    }

    EventStore store(path);
    ASSERT_TRUE(store.IsOpen()) << store.Problem();
    EXPECT_TRUE(store.SetAside().empty()) << store.Problem();
    std::map<long long, std::string> found;
    for (const StoredEvent& e : store.All()) found[e.seq] = e.name;
    for (const auto& [seq, index] : acknowledged) {
        auto it = found.find(seq);
        ASSERT_NE(it, found.end()) << "event " << seq << " was acknowledged but is gone";
        EXPECT_EQ(it->second, "stream:" + std::to_string(index));
    }
    EXPECT_GE(found.size(), acknowledged.size());
}

struct Damage {
    const char* name;
    // Turns the bytes of a sound database of three events into the damaged file.
    std::string (*make)(const std::string& sound);
};

class EventStoreDamage : public EventStoreTest, public ::testing::WithParamInterface<Damage> {};

// A damaged database is renamed beside the file, with its bytes as they were, and a new one
// takes the events; nothing crashes and the next opening keeps the new one.
TEST_P(EventStoreDamage, IsSetAsideAndANewOneWorks) {
    {
        EventStore sound(path);
        for (const char* id : {"x", "y", "z"}) ASSERT_GT(sound.Append(Design(id)), 0);
        sound.Append(Design(std::string(20000, 'p')));  // a few pages
    }
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");
    const std::string damaged = GetParam().make(Bytes(path));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;

    {
        EventStore store(path);
        ASSERT_TRUE(store.IsOpen()) << store.Problem();
        ASSERT_EQ(store.SetAside().size(), 1u) << store.Problem();
        const fs::path aside = store.SetAside()[0];
        EXPECT_EQ(aside.parent_path(), dir);
        EXPECT_EQ(aside.filename().string().rfind("events.db.damaged-", 0), 0u) << aside;
        EXPECT_EQ(Bytes(aside), damaged);
        EXPECT_TRUE(store.All().empty());
        EXPECT_EQ(store.Append(Design("after")), 1);
    }
    EventStore again(path);
    EXPECT_TRUE(again.SetAside().empty()) << again.Problem();
    ASSERT_EQ(again.All().size(), 1u);
    EXPECT_EQ(again.All()[0].name, "after");
}

std::string Garbage(std::size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventStoreDamage,
    ::testing::Values(
        Damage{"GarbageBytes", [](const std::string& s) { return Garbage(s.size(), 1); }},
        Damage{"GarbageAfterTheHeader",
               [](const std::string& s) { return s.substr(0, 100) + Garbage(s.size() - 100, 2); }},
        Damage{"PagesOverwritten",
               [](const std::string& s) {
                   return s.substr(0, 4096) + Garbage(s.size() - 4096, 3);
               }},
        Damage{"TextFile", [](const std::string&) { return std::string("not a database\n"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A store that cannot be opened at all (its folder is a file) says why, stores nothing, and
// the clients go on as without a store.
TEST_F(EventStoreTest, AStoreThatCannotOpenLeavesTheClientsWorking) {
    std::ofstream(dir / "folder") << "a file";
    ServiceHub hub;
    path = (dir / "folder" / EventStore::FILE_NAME).string();
    OpenHub(hub);
    hub.Analytics().Initialize();
    hub.Analytics().NewDesignEvent("level_start:1:0");
    EXPECT_FALSE(hub.Events()->IsOpen());
    EXPECT_NE(hub.Events()->Problem().find("folder"), std::string::npos) << hub.Events()->Problem();
    Run(hub, 2.0);
    EXPECT_EQ(hub.LocalAnalyticsClient()->QueuedEvents().size(), 1u);
    EXPECT_EQ(hub.Events()->Append(Design("x")), 0);
    EXPECT_TRUE(hub.Events()->All().empty());
}

// Delivered events are forgotten beyond the newest KEEP_SENT; unsent ones, old or new, stay.
TEST_F(EventStoreTest, OnlyTheNewestSentEventsAreKept) {
    EventStore store(path);
    const std::int64_t keep = EventStore::KEEP_SENT;
    const std::int64_t unsentOld = store.Append(Design("old, never delivered"));
    std::vector<std::int64_t> sent;
    for (std::int64_t i = 0; i < keep + 5; ++i) sent.push_back(store.Append(Design("s")));
    ASSERT_TRUE(store.MarkSent(sent)) << store.Problem();
    const std::vector<StoredEvent> all = store.All();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(keep + 1));
    EXPECT_EQ(all[0].seq, unsentOld);
    EXPECT_FALSE(all[0].sent);
    EXPECT_EQ(all[1].seq, sent[5]);
    EXPECT_EQ(all.back().seq, sent.back());
}

// Text is stored as given, quotes, SQL and bytes alike: the values are bound, never spliced.
TEST_F(EventStoreTest, IdentifiersAreStoredAsGiven) {
    EventStore store(path);
    const std::vector<std::string> ids = {"it's", "x'); DROP TABLE events; --", "\"q\"",
                                          std::string("nul\0byte", 8), "\xff\xfe", "游泳"};
    for (const std::string& id : ids) ASSERT_GT(store.Append(Design(id)), 0) << store.Problem();
    const std::vector<StoredEvent> all = store.All();
    ASSERT_EQ(all.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(all[i].name, ids[i]);
}

}  // namespace
}  // namespace mf
