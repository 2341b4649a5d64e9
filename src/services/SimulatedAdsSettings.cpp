/*
 * Builds SimulatedAdsSettings from a JSON section, starting from the struct's defaults and
 * overwriting what the section supplies. fromJson first refuses unknown keys, then reads plain
 * values through SectionReader and passes nested parts to readFormat and readAdapters. The first
 * problem found throws SettingsError naming the source and the JSON path, so a caller never
 * receives half-read settings. The format accessors map an AdFormat to its own group of settings,
 * and fromJson uses them to fill each group.
 */
#include "services/SimulatedAdsSettings.h"

#include <array>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/data/Settings.h"

namespace engine {
namespace {

// Walks one JSON object, refusing keys it was not asked about.
class SectionReader {
public:
    // Keeps references to the node and the source name, so both must outlive the reader; the
    // pointer text is its own copy.
    SectionReader(const nlohmann::json& node, const std::string& source, std::string pointer)
        : node_(node), source_(source), pointer_(std::move(pointer)) {
        if (!node_.is_object()) fail(pointer_, "expected an object");
    }

    // Turns a misspelt key into an error instead of a silently kept default: "filRate" under
    // "/ads/banner" is reported at "/ads/banner/filRate".
    void allowOnly(std::initializer_list<std::string_view> keys) const {
        for (const auto& [key, value] : node_.items()) {
            bool known = false;
            for (std::string_view k : keys) known = known || key == k;
            if (!known) fail(at(key), "unknown setting");
        }
    }

    // Null means the key is absent. A key present with a JSON null still returns a node, which the
    // typed readers then refuse for its type.
    const nlohmann::json* find(std::string_view key) const {
        auto it = node_.find(std::string(key));
        return it == node_.end() ? nullptr : &*it;
    }

    std::string at(std::string_view key) const { return pointer_ + "/" + std::string(key); }

    // Like the other readers here, leaves the output untouched when the key is absent, which is
    // how defaults survive.
    void read(std::string_view key, bool& out) const {
        if (const auto* v = find(key)) {
            if (!v->is_boolean()) fail(at(key), expected("true or false", *v));
            out = v->get<bool>();
        }
    }

    void read(std::string_view key, std::string& out) const {
        if (const auto* v = find(key)) {
            if (!v->is_string()) fail(at(key), expected("a string", *v));
            out = v->get<std::string>();
        }
    }

    // Both bounds are inclusive, and integers are accepted as well as fractions: for a range of 0
    // to 1, the value 1 passes and 1.5 fails.
    void readNumber(std::string_view key, double& out, double min, double max) const {
        if (const auto* v = find(key)) {
            if (!v->is_number()) fail(at(key), expected("a number", *v));
            double d = v->get<double>();
            if (d < min || d > max) fail(at(key), "out of range");
            out = d;
        }
    }

    template <class Int>
    void readInt(std::string_view key, Int& out, Int min, Int max) const {
        if (const auto* v = find(key)) out = toInt(*v, at(key), min, max);
    }

    template <class Int>
    Int toInt(const nlohmann::json& v, const std::string& where, Int min, Int max) const {
        // The check is on the stored type, not the value, so 3.0 is refused although it is whole.
        if (!v.is_number_integer()) fail(where, expected("an integer", v));
        if (v.is_number_unsigned()) {
            // Read as unsigned because a value above the signed 64-bit maximum would turn negative
            // if fetched as int64.
            auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(max)) fail(where, "out of range");
            return static_cast<Int>(u);
        }
        // Parsed negative numbers arrive here, since the JSON library stores parsed non-negative
        // integers as unsigned. With a minimum of 0, -5 is refused.
        auto i = v.get<std::int64_t>();
        if (i < static_cast<std::int64_t>(min) || i > static_cast<std::int64_t>(max))
            fail(where, "out of range");
        return static_cast<Int>(i);
    }

    // Formats the error as source, path, reason, for example "game.json: /ads/seed: out of range".
    // An empty path means the root and is printed as "/".
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw SettingsError(source_ + ": " + (where.empty() ? std::string("/") : where) + ": " +
                            what);
    }

    static std::string expected(const char* what, const nlohmann::json& v) {
        return std::string("expected ") + what + ", found " + v.type_name();
    }

    const std::string& source() const { return source_; }

private:
    const nlohmann::json& node_;
    const std::string& source_;
    std::string pointer_;
};

// The largest finite double, for settings where just the lower bound matters.
constexpr double kUnbounded = std::numeric_limits<double>::max();

constexpr std::array<std::pair<std::string_view, AdPrecision>, 4> kPrecisions{{
    {"unknown", AdPrecision::Unknown},
    {"estimated", AdPrecision::Estimated},
    {"publisherProvided", AdPrecision::PublisherProvided},
    {"precise", AdPrecision::Precise},
}};

constexpr std::array<std::pair<std::string_view, SimulatedAdsSettings::InitFailure>, 3>
    kInitFailures{{
        {"none", SimulatedAdsSettings::InitFailure::None},
        {"adaptersNotReady", SimulatedAdsSettings::InitFailure::AdaptersNotReady},
        {"never", SimulatedAdsSettings::InitFailure::NeverCompletes},
    }};

// Translates a text setting to its enum value by exact, case-sensitive match. An unmatched text
// fails with the accepted names in table order, such as "expected one of none, adaptersNotReady,
// never".
template <class Enum, std::size_t N>
void readName(const SectionReader& r, std::string_view key,
              const std::array<std::pair<std::string_view, Enum>, N>& names, Enum& out) {
    std::string text;
    // Without this return, an absent key would leave the text empty, match no name and be reported
    // as an error.
    if (!r.find(key)) return;
    r.read(key, text);
    for (const auto& [name, value] : names) {
        if (text == name) {
            out = value;
            return;
        }
    }
    std::string list;
    for (const auto& [name, value] : names) list += (list.empty() ? "" : ", ") + std::string(name);
    r.fail(r.at(key), "expected one of " + list);
}

// Overlays one format's section on the values already in out, so a section may give just the keys
// it wants to change.
void readFormat(const nlohmann::json& node, const std::string& source, const std::string& pointer,
                SimulatedAdFormatSettings& out) {
    SectionReader r(node, source, pointer);
    r.allowOnly({"fillRate", "loadLatency", "expiry", "length", "valueMicros", "precision"});
    r.readNumber("fillRate", out.fillRate, 0.0, 1.0);
    r.readNumber("loadLatency", out.loadLatencySeconds, 0.0, kUnbounded);
    r.readNumber("expiry", out.expirySeconds, 0.0, kUnbounded);
    r.readNumber("length", out.lengthSeconds, 0.0, kUnbounded);
    if (const auto* range = r.find("valueMicros")) {
        const std::string where = r.at("valueMicros");
        if (!range->is_array() || range->size() != 2) r.fail(where, "expected [min, max] micros");
        constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
        // The type is spelled out because the literal 0 is an int and would conflict with kMax
        // during deduction.
        std::int64_t lo = r.toInt<std::int64_t>((*range)[0], where + "/0", 0, kMax);
        std::int64_t hi = r.toInt<std::int64_t>((*range)[1], where + "/1", 0, kMax);
        // Both ends are parsed and compared before either is stored. Equal ends pass, so [500,
        // 500] gives a fixed value, while [2000, 1000] is refused.
        if (lo > hi) r.fail(where, "min above max");
        out.minValueMicros = lo;
        out.maxValueMicros = hi;
    }
    readName(r, "precision", kPrecisions, out.precision);
}

// Replaces the whole adapter list rather than merging by class name; an empty array leaves no
// adapters. The new list is built aside and moved into place at the end, so an error in a later
// entry leaves the old one intact.
void readAdapters(const nlohmann::json& node, const std::string& source, const std::string& pointer,
                  std::vector<AdapterStatus>& out) {
    if (!node.is_array())
        throw SettingsError(source + ": " + pointer + ": expected an array of adapters");
    std::vector<AdapterStatus> adapters;
    for (std::size_t i = 0; i < node.size(); ++i) {
        SectionReader r(node[i], source, pointer + "/" + std::to_string(i));
        r.allowOnly({"className", "ready", "description"});
        AdapterStatus a;
        // Presence is tested separately because read ignores an absent key; the emptiness test
        // below then catches an explicit "".
        if (!r.find("className")) r.fail(r.at("className"), "missing (expected a string)");
        r.read("className", a.className);
        if (a.className.empty()) r.fail(r.at("className"), "must not be empty");
        bool ready = true;
        r.read("ready", ready);
        a.state = ready ? AdapterState::Ready : AdapterState::NotReady;
        // The default text follows the ready flag and must be set before the description is read,
        // so that a supplied description wins. An entry with ready false and no description gets
        // "Initialization timed out."
        a.description = ready ? "Ready." : "Initialization timed out.";
        r.read("description", a.description);
        adapters.push_back(std::move(a));
    }
    out = std::move(adapters);
}

}  // namespace

std::vector<AdapterStatus> SimulatedAdsSettings::defaultAdapters() {
    return {
        {"sim.mediation.tapjoy.TapjoyMediationAdapter", AdapterState::Ready, "Ready."},
        {"sim.mediation.unity.UnityMediationAdapter", AdapterState::Ready, "Ready."},
        {"sim.mediation.applovin.AppLovinMediationAdapter", AdapterState::Ready, "Ready."},
        {"sim.mediation.ironsource.IronSourceMediationAdapter", AdapterState::Ready, "Ready."},
        {"sim.mediation.pangle.PangleMediationAdapter", AdapterState::Ready, "Ready."},
        {"sim.mediation.mintegral.MintegralMediationAdapter", AdapterState::NotReady,
         "Initialization timed out."},
    };
}

namespace {

// Self is deduced as const or non-const, so both format overloads share one switch and each
// returns a reference of matching constness.
template <class Self>
auto& formatOf(Self& s, AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            return s.interstitial;
        case AdFormat::Rewarded:
            return s.rewarded;
        case AdFormat::AppOpen:
            return s.appOpen;
        case AdFormat::Banner:
            return s.banner;
    }
    // Reached just for a value outside the four enumerators, which falls back to the interstitial
    // settings.
    return s.interstitial;
}

}  // namespace

SimulatedAdFormatSettings& SimulatedAdsSettings::format(AdFormat f) {
    return formatOf(*this, f);
}

const SimulatedAdFormatSettings& SimulatedAdsSettings::format(AdFormat f) const {
    return formatOf(*this, f);
}

SimulatedAdsSettings SimulatedAdsSettings::fromJson(const nlohmann::json& section,
                                                    const std::string& source,
                                                    const std::string& pointer) {
    SimulatedAdsSettings s;
    SectionReader r(section, source, pointer);
    // Has to list each key read below; a new setting left out of it is refused as unknown.
    r.allowOnly({"seed", "workerThread", "offline", "initLatency", "initFailure", "adapters",
                 "interstitial", "rewarded", "appOpen", "banner", "bannerRefresh", "autoClose",
                 "autoCloseDelay", "currency", "reward", "screenWidth"});
    r.readInt<std::uint32_t>("seed", s.seed, 0, std::numeric_limits<std::uint32_t>::max());
    r.read("workerThread", s.callbacksOnWorkerThread);
    r.read("offline", s.offline);
    r.readNumber("initLatency", s.initLatencySeconds, 0.0, kUnbounded);
    readName(r, "initFailure", kInitFailures, s.initFailure);
    if (const auto* a = r.find("adapters")) readAdapters(*a, source, r.at("adapters"), s.adapters);
    constexpr std::array<std::pair<std::string_view, AdFormat>, 4> kFormats{{
        {"interstitial", AdFormat::Interstitial},
        {"rewarded", AdFormat::Rewarded},
        {"appOpen", AdFormat::AppOpen},
        {"banner", AdFormat::Banner},
    }};
    // Each group is written in place through the mutable format overload, on top of that format's
    // defaults.
    for (const auto& [key, f] : kFormats) {
        if (const auto* node = r.find(key)) readFormat(*node, source, r.at(key), s.format(f));
    }
    r.readNumber("bannerRefresh", s.bannerRefreshSeconds, 0.0, kUnbounded);
    r.read("autoClose", s.autoClose);
    r.readNumber("autoCloseDelay", s.autoCloseDelaySeconds, 0.0, kUnbounded);
    r.read("currency", s.currencyCode);
    // Runs whether or not the key was given, so an explicit "" is refused too.
    if (s.currencyCode.empty()) r.fail(r.at("currency"), "must not be empty");
    // Type and amount are independent: giving one keeps the default of the other. The amount may
    // be fractional, but not negative.
    if (const auto* node = r.find("reward")) {
        SectionReader rr(*node, source, r.at("reward"));
        rr.allowOnly({"type", "amount"});
        rr.read("type", s.reward.type);
        rr.readNumber("amount", s.reward.amount, 0.0, kUnbounded);
    }
    r.readInt("screenWidth", s.screenWidth, 1, 100000);
    return s;
}

}  // namespace engine
