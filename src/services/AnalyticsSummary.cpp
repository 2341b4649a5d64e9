/*
 * Turns stored events into a plain-text report and prints it for one store file. describe goes
 * over the events once to fill maps of counts, per kind and identifier and per level, then writes
 * the headline, the kinds and the level table from those maps. Identifiers and levels are sorted
 * by naturalLess, so runs of digits are ordered by value. printEventsSummary opens the store,
 * reads its events and hands them to describe, and turns a missing file or a store error into the
 * return value 1.
 */
#include "services/AnalyticsSummary.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "engine/util/Log.h"
#include "services/AnalyticsEventStore.h"

namespace engine {
namespace {

// Lets std::map order its keys by naturalLess. A map takes two keys as the same when neither is
// less, so naturalLess has to tell different strings apart, or their counts would merge.
struct NaturalLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return AnalyticsSummary::naturalLess(a, b);
    }
};

struct Tally {
    std::size_t count = 0;
    std::size_t flagged = 0;
};

struct Kind {
    Tally total;
    std::map<std::string, Tally, NaturalLess> identifiers;
};

struct Level {
    std::size_t starts = 0;
    std::size_t completions = 0;
    std::size_t failures = 0;
};

// A missing key and a value that is not a string both read as empty, where get would throw on the
// wrong type.
std::string fieldText(const nlohmann::json& fields, const char* key) {
    auto it = fields.find(key);
    return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string levelName(const nlohmann::json& fields) {
    std::string name;
    for (const char* key : {"progression01", "progression02", "progression03"}) {
        std::string part = fieldText(fields, key);
        // Skipping absent parts leaves no stray separator: "world1" and "level2" with no third
        // part give "world1:level2". With no parts at all the name is empty, and such events share
        // one row.
        if (part.empty()) continue;
        if (!name.empty()) name += ':';
        name += part;
    }
    return name;
}

std::string padLeft(std::size_t value, std::size_t width) {
    std::string text = std::to_string(value);
    // The subtraction is unsigned, so without the test a number wider than the column would ask
    // for a huge run of spaces. It is printed whole instead.
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

std::string padRight(const std::string& text, std::size_t width) {
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

}  // namespace

bool AnalyticsSummary::naturalLess(const std::string& a, const std::string& b) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && isDigit(a[ei])) ++ei;
            while (ej < b.size() && isDigit(b[ej])) ++ej;
            // Compare numerically without parsing, so long runs cannot overflow.
            std::size_t si = a.find_first_not_of('0', i);
            std::size_t sj = b.find_first_not_of('0', j);
            // A run made only of zeros gives npos or the position just after the run. Either way
            // the view becomes empty, so zero sorts before other numbers by its length.
            si = std::min(si == std::string::npos ? ei : si, ei);
            sj = std::min(sj == std::string::npos ? ej : sj, ej);
            std::string_view na(a.data() + si, ei - si);
            std::string_view nb(b.data() + sj, ej - sj);
            // Without leading zeros the longer run is the larger number, so 9 against 10 is
            // settled by length. Runs of equal length compare as text, which for digits is numeric
            // order.
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            // Equal values with different padding: "a1" comes before "a01", and the two remain
            // separate map keys.
            if (ei - i != ej - j) return ei - i < ej - j;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // At least one string is used up here, and the one with nothing left is less. Equal strings
    // leave 0 on both sides and give false, as a strict ordering must.
    return a.size() - i < b.size() - j;
}

std::string AnalyticsSummary::describe(const std::vector<AnalyticsEvent>& events) {
    static constexpr std::array<const char*, 5> knownKinds = {"design", "progression", "resource",
                                                              "ad", "business"};
    std::map<std::string, Kind> kinds;
    std::map<std::string, Level, NaturalLess> levels;
    std::set<std::string> sessions;
    std::size_t flagged = 0;

    for (const auto& event : events) {
        sessions.insert(event.sessionId);
        Kind& kind = kinds[event.kind];
        Tally& tally = kind.identifiers[event.identifier];
        ++kind.total.count;
        ++tally.count;
        if (event.flagged()) {
            ++flagged;
            ++kind.total.flagged;
            ++tally.flagged;
        }
        if (event.kind == "progression") {
            std::string status = fieldText(event.fields, "status");
            // The row is created whatever the status is, so a level whose events carry none of the
            // three statuses is listed with zeros.
            Level& level = levels[levelName(event.fields)];
            if (status == "Start") ++level.starts;
            if (status == "Complete") ++level.completions;
            if (status == "Fail") ++level.failures;
        }
    }

    std::ostringstream out;
    out << events.size() << " events in " << sessions.size()
        << (sessions.size() == 1 ? " session" : " sessions") << ", " << flagged << " flagged\n";

    std::vector<std::string> order(knownKinds.begin(), knownKinds.end());
    // Kinds outside the fixed list follow it in the map's own order, so they are still reported.
    for (const auto& [name, kind] : kinds) {
        if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    }
    for (const auto& name : order) {
        auto it = kinds.find(name);
        if (it == kinds.end()) continue;
        const Kind& kind = it->second;
        out << "\n" << name << ": " << kind.total.count << "\n";
        for (const auto& [identifier, tally] : kind.identifiers) {
            out << padLeft(tally.count, 7) << "  " << identifier;
            if (tally.flagged > 0) out << "  (" << tally.flagged << " flagged)";
            out << "\n";
        }
    }

    if (!levels.empty()) {
        std::size_t width = std::string("level").size();
        for (const auto& [name, level] : levels) width = std::max(width, name.size());
        out << "\n" << padRight("level", width) << "  starts  completions  failures\n";
        for (const auto& [name, level] : levels) {
            // 6, 11 and 8 are the lengths of the headings "starts", "completions" and "failures",
            // so the counts end under them. A changed heading needs its width changed here too.
            out << padRight(name, width) << "  " << padLeft(level.starts, 6) << "  "
                << padLeft(level.completions, 11) << "  " << padLeft(level.failures, 8) << "\n";
        }
    }
    return out.str();
}

int printEventsSummary(const std::filesystem::path& file, std::ostream& out) {
    std::error_code ec;
    // With the error_code overload a failed query does not throw; it counts as no regular file.
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::error("events: no event store at " + file.string());
        return 1;
    }
    try {
        AnalyticsEventStore store(file, AnalyticsEventStore::OpenMode::ExistingOnly);
        // Reading finishes before anything is written, so a store that cannot be read leaves out
        // untouched.
        auto events = store.readAll();
        out << "Analytics events in " << file.string() << "\n"
            << AnalyticsSummary::describe(events);
        return 0;
    } catch (const AnalyticsEventStoreError& e) {
        Log::error(std::string("events: ") + e.what());
        return 1;
    }
}

}  // namespace engine
