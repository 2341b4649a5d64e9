/*
 * Turns a JSON document into checked settings and answers typed lookups in it by JSON pointer.
 * Loading reads and parses the file, then copies the required fields into members and probes the
 * optional ones, so a wrong type stops the start instead of surfacing at first use. The typed
 * getters share one path: a hand-written walk finds the node, the getter checks its type, and a
 * failure throws SettingsError naming the source and the pointer. A process-wide pointer gives
 * other code access to one instance without owning it.
 */
#include "engine/data/Settings.h"

#include <array>
#include <atomic>
#include <limits>
#include <vector>

#include "engine/util/RegularFile.h"

namespace engine {
namespace {

// Atomic so that threads can read the pointer while it is being replaced; that covers the pointer
// alone, not the lifetime of what it points at.
std::atomic<const Settings*> currentSettings{nullptr};

// Far above any real settings file; a larger one is not ours.
constexpr std::size_t kMaxFileBytes = 4u << 20;

const char* typeName(const nlohmann::json& value) {
    return value.type_name();
}

bool isHttpAddress(std::string_view text) {
    return text.starts_with("https://") || text.starts_with("http://");
}

// Compares explicit ASCII ranges, so the locale has no say. For example "com.example.game_2"
// passes, while "com.example." and "my-game" do not.
bool isPackageIdentifier(std::string_view text) {
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    for (char c : text) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Matched exactly, case included. The error text in fromJson spells these names out again, so a
// new one has to be added there too.
constexpr std::array kReachabilities{"notReachable", "carrierDataNetwork", "localAreaNetwork"};

// Fields the services read later, after the start: checked here so that what loads, runs.
enum class Kind { Bool, String, StringArray, Section, Seconds };
// The size is part of the type and must match the rows: a larger number would leave entries with a
// null pointer, which the loop in fromJson would turn into a string_view.
constexpr std::array<std::pair<const char*, Kind>, 16> kLaterFields{{
    {"/ads/appOpenMinimumAwaySeconds", Kind::Seconds},
    {"/consent/tagForUnderAgeOfConsent", Kind::Bool},
    {"/consent/testDeviceIds", Kind::StringArray},
    {"/ads/appId", Kind::String},
    {"/ads/units/appOpen", Kind::String},
    {"/ads/units/banner", Kind::String},
    {"/ads/units/interstitial", Kind::String},
    {"/ads/units/secondInterstitial", Kind::String},
    {"/ads/units/rewarded", Kind::String},
    {"/ads/simulation", Kind::Section},
    {"/analytics/gameKey", Kind::String},
    {"/analytics/secretKey", Kind::String},
    {"/attribution/devKey", Kind::String},
    {"/social/appId", Kind::String},
    {"/notifications/permission", Kind::String},
    {"/network", Kind::Section},
}};

}  // namespace

Settings Settings::load(const std::filesystem::path& file) {
    // Opened without blocking: a FIFO in its place would hold the start for ever.
    std::string why;
    auto text = RegularFile::read(file, kMaxFileBytes, why);
    if (!text) throw SettingsError(why + " (cannot be read)");
    nlohmann::json document;
    // parse_error derives from exception, so its handler has to come first or its byte position
    // would never be reported.
    try {
        document = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        throw SettingsError(file.string() + ": not valid JSON (byte " + std::to_string(e.byte) +
                            ")");
    } catch (const nlohmann::json::exception& e) {  // a number too large for a double
        throw SettingsError(file.string() + ": not valid JSON (" + e.what() + ")");
    }
    // The file name travels along as the source, the prefix of every later error message.
    return fromJson(std::move(document), file.string());
}

std::filesystem::path Settings::defaultFile() {
    return std::filesystem::path(PH_SOURCE_DATA_DIR) / "settings.json";
}

// The document and source are stored before any check, because find and error read them. The first
// violation throws, so a file with several mistakes reports one at a time, in the order checked
// here.
Settings Settings::fromJson(nlohmann::json document, std::string source) {
    Settings s;
    s.document_ = std::move(document);
    s.source_ = std::move(source);
    if (!s.document_.is_object()) s.error("", "expected an object");

    // A missing field or a wrong type already throws inside getString; only an actual string gets
    // as far as the emptiness test.
    auto nonEmpty = [&s](std::string_view pointer) {
        std::string value = s.getString(pointer);
        if (value.empty()) s.error(pointer, "must not be empty");
        return value;
    };
    auto address = [&s](std::string_view pointer) {
        std::string value = s.getString(pointer);
        if (!isHttpAddress(value)) s.error(pointer, "expected an http or https address");
        return value;
    };

    s.productName_ = nonEmpty("/productName");
    s.packageIdentifier_ = nonEmpty("/packageIdentifier");
    if (!isPackageIdentifier(s.packageIdentifier_))
        s.error("/packageIdentifier", "expected letters, digits, '_' and '.' only");
    s.version_ = nonEmpty("/version");
    s.storePagePrefix_ = nonEmpty("/storePagePrefix");
    s.privacyPolicyUrl_ = address("/privacyPolicyUrl");
    s.termsOfServiceUrl_ = address("/termsOfServiceUrl");
    s.networkReachability_ = s.getString("/network/reachability");
    bool known = false;
    for (const char* name : kReachabilities) known = known || s.networkReachability_ == name;
    if (!known)
        s.error("/network/reachability",
                "expected notReachable, carrierDataNetwork or localAreaNetwork");
    s.consentRegion_ = nonEmpty("/consent/region");
    // A section written as something else would hide its fields as "missing".
    for (const char* parent : {"/consent", "/ads", "/ads/units", "/analytics", "/attribution",
                               "/social", "/notifications"})
        if (const auto* node = s.find(parent); node && !node->is_object())
            s.error(parent, std::string("expected an object, found ") + typeName(*node));
    for (const auto& [pointer, kind] : kLaterFields) {
        // Absence is allowed, but an explicit null counts as present and fails the type check
        // below.
        if (!s.has(pointer)) continue;
        // The getters are called for their checks alone; the values are dropped and read again by
        // whoever needs them.
        switch (kind) {
            case Kind::Bool:
                s.getBool(pointer);
                break;
            case Kind::String:
                s.getString(pointer);
                break;
            case Kind::Section:
                s.section(pointer);
                break;
            case Kind::Seconds: {
                // A day at most: a longer wait is a typo that would never show the advert.
                const double seconds = s.getNumber(pointer);
                // Written as a negated range so that NaN, which fails every comparison, is refused
                // as well. Both 0 and 86400 pass.
                if (!(seconds >= 0 && seconds <= 86400))
                    s.error(pointer, "expected seconds from 0 to 86400");
                break;
            }
            case Kind::StringArray: {
                const auto& list = s.section(pointer);
                // section also lets objects through, so the array test is still needed before
                // indexing.
                if (!list.is_array()) s.error(pointer, "expected an array of strings");
                for (std::size_t i = 0; i < list.size(); ++i)
                    if (!list[i].is_string())
                        s.error(std::string(pointer) + "/" + std::to_string(i),
                                std::string("expected a string, found ") + typeName(list[i]));
                break;
            }
        }
    }
    return s;
}

// Never returns. The getters dereference right after their null check and rely on this throw to
// keep them from a null node.
void Settings::error(std::string_view pointer, const std::string& what) const {
    throw SettingsError(source_ + ": " +
                        (pointer.empty() ? std::string("(root)") : std::string(pointer)) + ": " +
                        what);
}

// Returns null when nothing is at the pointer and throws only when the pointer itself is
// malformed, such as "ads" without its slash. An empty pointer gives the root. The result points
// into document_, so it must not outlive this object.
const nlohmann::json* Settings::find(std::string_view pointer) const {
    nlohmann::json::json_pointer ptr;
    try {
        ptr = nlohmann::json::json_pointer(std::string(pointer));
    } catch (const nlohmann::json::exception&) {
        error(pointer, "not a JSON pointer");
    }
    // contains() would throw on a numeric token under an object; walk by hand.
    const nlohmann::json* node = &document_;
    std::vector<std::string> tokens;
    // Tokens come off the end, so each goes in at the front: "/ads/units/banner" yields banner,
    // units, ads and is stored as ads, units, banner.
    for (auto p = ptr; !p.empty(); p = p.parent_pointer()) tokens.insert(tokens.begin(), p.back());
    for (const std::string& token : tokens) {
        if (node->is_object()) {
            auto it = node->find(token);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            std::size_t index = 0;
            for (char c : token) {
                if (c < '0' || c > '9') return nullptr;
                index = index * 10 + static_cast<std::size_t>(c - '0');
                // Stopping inside the loop keeps a long digit string from overflowing index. With
                // 3 elements, "12" ends here at 12, while "3" passes and is refused by the bounds
                // test after the loop.
                if (index > node->size()) return nullptr;
            }
            // An empty token would otherwise leave index at 0 and pick the first element.
            if (token.empty() || index >= node->size()) return nullptr;
            node = &(*node)[index];
        } else {
            return nullptr;
        }
    }
    return node;
}

bool Settings::has(std::string_view pointer) const {
    return find(pointer) != nullptr;
}

std::string Settings::getString(std::string_view pointer) const {
    const nlohmann::json* value = find(pointer);
    if (!value) error(pointer, "missing (expected a string)");
    if (!value->is_string())
        error(pointer, std::string("expected a string, found ") + typeName(*value));
    return value->get<std::string>();
}

// The fallback covers absence only; a value of the wrong type still throws. The other overloads
// with a fallback behave alike.
std::string Settings::getString(std::string_view pointer, std::string_view fallback) const {
    return has(pointer) ? getString(pointer) : std::string(fallback);
}

int Settings::getInt(std::string_view pointer) const {
    const nlohmann::json* value = find(pointer);
    if (!value) error(pointer, "missing (expected an integer)");
    // Goes by how the number is stored, so 5.0 is a float and is refused.
    if (!value->is_number_integer())
        error(pointer, std::string("expected an integer, found ") + typeName(*value));
    // The parser stores non-negative integers as unsigned. Reading one above the signed 64-bit
    // maximum as signed could turn it negative and slip past the range test, so it is compared
    // unsigned: 2147483647 passes, 2147483648 does not.
    if (value->is_number_unsigned()) {
        auto u = value->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            error(pointer, "integer out of range");
        return static_cast<int>(u);
    }
    auto i = value->get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        error(pointer, "integer out of range");
    return static_cast<int>(i);
}

int Settings::getInt(std::string_view pointer, int fallback) const {
    return has(pointer) ? getInt(pointer) : fallback;
}

// Integers are accepted too, so 30 reads as 30.0.
double Settings::getNumber(std::string_view pointer) const {
    const nlohmann::json* value = find(pointer);
    if (!value) error(pointer, "missing (expected a number)");
    if (!value->is_number())
        error(pointer, std::string("expected a number, found ") + typeName(*value));
    return value->get<double>();
}

double Settings::getNumber(std::string_view pointer, double fallback) const {
    return has(pointer) ? getNumber(pointer) : fallback;
}

bool Settings::getBool(std::string_view pointer) const {
    const nlohmann::json* value = find(pointer);
    if (!value) error(pointer, "missing (expected true or false)");
    if (!value->is_boolean())
        error(pointer, std::string("expected true or false, found ") + typeName(*value));
    return value->get<bool>();
}

bool Settings::getBool(std::string_view pointer, bool fallback) const {
    return has(pointer) ? getBool(pointer) : fallback;
}

// Hands out a reference into document_, not a copy; it is good only while this object lives
// unchanged.
const nlohmann::json& Settings::section(std::string_view pointer) const {
    const nlohmann::json* value = find(pointer);
    if (!value) error(pointer, "missing section");
    if (!value->is_object() && !value->is_array())
        error(pointer, std::string("expected an object or array, found ") + typeName(*value));
    return *value;
}

const Settings* Settings::current() {
    return currentSettings.load();
}

// Stores the address alone: the caller keeps ownership and must replace it, or set null, before
// the object goes away.
void Settings::setCurrent(const Settings* settings) {
    currentSettings.store(settings);
}

}  // namespace engine
