/*
 * Logs game events in a bounded in-memory queue, passing each to a store when one is set, and
 * serves settings read from a local JSON file as strings. Initialize must come first: until then
 * events are only counted as dropped and Refresh does nothing. It fixes the file path and
 * schedules the first fetch, which the timers run later. A successful fetch replaces all settings
 * and raises remoteConfigsUpdated; until one has succeeded, lookups return the caller's default.
 */
#include "platform/services/LocalAnalytics.h"

#include "platform/core/Application.h"
#include "platform/services/EventStore.h"
#include "platform/services/ServiceLog.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace mf {
namespace {

// A remote configuration is a handful of values; anything larger is not one.
constexpr std::uintmax_t MAX_CONFIG_BYTES = 1u << 20;

// Strings skip dump(), which would put quotes around them; the number 2.5 becomes "2.5", and a
// nested array or object its compact JSON text.
std::string ValueText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return v.dump();
}

}  // namespace

LocalAnalytics::LocalAnalytics(LocalAnalyticsOptions options, ServiceClock clock)
    : options_(std::move(options)), timers_(std::move(clock)) {}

void LocalAnalytics::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    path_ = options_.configPath.empty() ? Application::persistentDataPath + "/remote-config.json"
                                        : options_.configPath;
    Refresh();
}

void LocalAnalytics::Refresh() {
    if (!initialized_ || fetching_) return;
    fetching_ = true;
    timers_.Schedule(options_.fetchDelay, [this] {
        // Cleared before Fetch, so a remoteConfigsUpdated handler that calls Refresh gets a new
        // fetch scheduled.
        fetching_ = false;
        Fetch();
    });
}

// A failed fetch keeps the values of an earlier one, as the client keeps its cached values.
void LocalAnalytics::Fetch() {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path_, ec);
    if (ec) {
        fetchError_ = path_ + ": " + ec.message();
        return;
    }
    if (size > MAX_CONFIG_BYTES) {
        fetchError_ = path_ + ": too large for a remote configuration";
        return;
    }
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // This catches a file that did not open; an empty one gets past here and fails the parse.
    if (!in) {
        fetchError_ = path_ + ": cannot be read";
        return;
    }
    // Exceptions are off, so bad JSON gives a discarded value; comments in the file are allowed.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
        fetchError_ = path_ + ": not a JSON object of remote values";
        return;
    }
    // Keys gone from the file, or null in it, fall back to the caller's default: {"a": null, "b":
    // 3} leaves only b, as "3".
    values_.clear();
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!it->is_null()) values_[it.key()] = ValueText(*it);
    fetchError_.clear();
    ready_ = true;
    remoteConfigsUpdated.Raise();
}

std::string LocalAnalytics::GetRemoteConfigsValueAsString(const std::string& key,
                                                          const std::string& defaultValue) const {
    if (!ready_) return defaultValue;
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void LocalAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& progression) {
    if (!initialized_) {
        ++dropped_;
        return;
    }
    AddToServiceLog(queue_, AnalyticsEvent{AnalyticsEvent::Kind::Progression, status, progression,
                                           timers_.Now()});
    if (store_) {
        StoredEvent e;
        e.kind = "progression";
        e.status = status == ProgressionStatus::Start      ? "start"
                   : status == ProgressionStatus::Complete ? "complete"
                                                           : "fail";
        e.name = progression;
        e.gameTime = timers_.Now();
        store_->Append(e);
    }
}

void LocalAnalytics::NewDesignEvent(const std::string& eventId) {
    if (!initialized_) {
        ++dropped_;
        return;
    }
    // Start only fills the status field here; a design event has no status.
    AddToServiceLog(queue_, AnalyticsEvent{AnalyticsEvent::Kind::Design, ProgressionStatus::Start,
                                           eventId, timers_.Now()});
    if (store_) {
        StoredEvent e;
        e.kind = "design";
        e.name = eventId;
        e.gameTime = timers_.Now();
        store_->Append(e);
    }
}

}  // namespace mf
