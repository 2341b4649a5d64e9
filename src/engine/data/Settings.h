#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A missing, mistyped or unreadable setting; the message names the file and
// the JSON pointer of the value.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The settings of the build (data/settings.json). The common fields are checked
// and typed at load; each service reads its own section through the pointer
// getters, which report mistakes the same way.
class Settings {
public:
    static Settings load(const std::filesystem::path& file);
    // `source` names the origin in error messages (a file path, "test", ...).
    static Settings fromJson(nlohmann::json document, std::string source);
    // data/settings.json of the source tree.
    static std::filesystem::path defaultFile();

    const std::string& productName() const { return productName_; }
    const std::string& packageIdentifier() const { return packageIdentifier_; }
    const std::string& version() const { return version_; }
    const std::string& storePagePrefix() const { return storePagePrefix_; }
    const std::string& privacyPolicyUrl() const { return privacyPolicyUrl_; }
    const std::string& termsOfServiceUrl() const { return termsOfServiceUrl_; }
    // "notReachable", "carrierDataNetwork" or "localAreaNetwork".
    const std::string& networkReachability() const { return networkReachability_; }
    const std::string& consentRegion() const { return consentRegion_; }

    const nlohmann::json& raw() const { return document_; }
    const std::string& source() const { return source_; }

    // Pointer getters, e.g. getString("/ads/units/banner"). Without a fallback a
    // missing value throws; a value of the wrong type always throws.
    bool has(std::string_view pointer) const;
    std::string getString(std::string_view pointer) const;
    std::string getString(std::string_view pointer, std::string_view fallback) const;
    int getInt(std::string_view pointer) const;
    int getInt(std::string_view pointer, int fallback) const;
    double getNumber(std::string_view pointer) const;
    double getNumber(std::string_view pointer, double fallback) const;
    bool getBool(std::string_view pointer) const;
    bool getBool(std::string_view pointer, bool fallback) const;
    // A whole object or array (a service's section); throws if missing.
    const nlohmann::json& section(std::string_view pointer) const;

    // The settings the app loaded; null until it sets them.
    static const Settings* current();
    static void setCurrent(const Settings* settings);

private:
    Settings() = default;
    const nlohmann::json* find(std::string_view pointer) const;
    [[noreturn]] void error(std::string_view pointer, const std::string& what) const;

    nlohmann::json document_;
    std::string source_;
    std::string productName_;
    std::string packageIdentifier_;
    std::string version_;
    std::string storePagePrefix_;
    std::string privacyPolicyUrl_;
    std::string termsOfServiceUrl_;
    std::string networkReachability_;
    std::string consentRegion_;
};

}  // namespace engine
