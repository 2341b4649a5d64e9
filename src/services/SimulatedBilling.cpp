#include "services/SimulatedBilling.h"

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/data/Settings.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

constexpr std::array<std::pair<SimulatedBillingOptions::Outcome, const char*>, 4> kOutcomes{{
    {SimulatedBillingOptions::Outcome::Purchased, "purchased"},
    {SimulatedBillingOptions::Outcome::Cancelled, "cancelled"},
    {SimulatedBillingOptions::Outcome::Failed, "failed"},
    {SimulatedBillingOptions::Outcome::Pending, "pending"},
}};

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
};

std::string column(sqlite3_stmt* stmt, int index) {
    const auto* text = sqlite3_column_text(stmt, index);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Stands for the store's signature over the receipt; the game only passes it on.
std::string signatureOf(const std::string& receipt) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : receipt) h = (h ^ c) * 16777619u;
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", h);
    return buf;
}

sqlite3* openRecord(const std::filesystem::path& dir) {
    const std::string file = dir.empty() ? ":memory:" : (dir / SimulatedBilling::fileName).string();
    const char* schema =
        "CREATE TABLE IF NOT EXISTS purchases (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
        "orderId TEXT UNIQUE NOT NULL, productId TEXT NOT NULL, state INTEGER NOT NULL, "
        "acknowledged INTEGER NOT NULL DEFAULT 0)";
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 250);
            if (sqlite3_exec(db, schema, nullptr, nullptr, nullptr) == SQLITE_OK) return db;
        }
        Log::warning(std::string("billing: the store's record is unreadable (") +
                     (db ? sqlite3_errmsg(db) : "out of memory") + "); starting afresh");
        sqlite3_close(db);
        if (dir.empty()) break;
        std::error_code ec;
        std::filesystem::rename(file, file + ".unreadable", ec);
    }
    return nullptr;
}

}  // namespace

std::vector<BillingProduct> SimulatedBillingOptions::defaultProducts() {
    return {
        {"no_ads", "No ads", "$2.99", 299, "USD", false},
        {"coins_small", "1,000 coins", "$0.99", 99, "USD", true},
        {"coins_large", "6,000 coins", "$3.99", 399, "USD", true},
    };
}

std::optional<SimulatedBillingOptions::Outcome> SimulatedBillingOptions::outcomeNamed(
    const std::string& name) {
    for (const auto& [value, text] : kOutcomes)
        if (name == text) return value;
    return std::nullopt;
}

SimulatedBillingOptions SimulatedBillingOptions::fromJson(const nlohmann::json& s,
                                                          const std::string& source,
                                                          const std::string& pointer) {
    auto fail = [&](const std::string& where, const std::string& what) {
        throw SettingsError(source + ": " + pointer + where + ": " + what);
    };
    SimulatedBillingOptions o;
    if (!s.is_object()) fail("", "expected an object");
    if (auto it = s.find("outcome"); it != s.end()) {
        auto outcome = it->is_string() ? outcomeNamed(it->get<std::string>()) : std::nullopt;
        if (!outcome) fail("/outcome", "expected purchased, cancelled, failed or pending");
        o.outcome = *outcome;
    }
    for (auto [key, field] : {std::pair{"pendingSeconds", &o.pendingSeconds},
                              std::pair{"latencySeconds", &o.latencySeconds}}) {
        auto it = s.find(key);
        if (it == s.end()) continue;
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0 ||
            it->get<double>() > 1e6)
            fail(std::string("/") + key, "expected seconds from 0 to 1e6");
        *field = it->get<double>();
    }
    if (auto it = s.find("products"); it != s.end()) {
        if (!it->is_array()) fail("/products", "expected an array");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& p = (*it)[i];
            const std::string at = "/products/" + std::to_string(i);
            if (!p.is_object() || !p.value("id", nlohmann::json()).is_string() ||
                !p.value("price", nlohmann::json()).is_string() ||
                !p.value("priceCents", nlohmann::json()).is_number_integer())
                fail(at, "expected {id, price, priceCents} with id and price as text");
            BillingProduct product;
            product.id = p["id"].get<std::string>();
            product.title = p.value("title", product.id);
            product.price = p["price"].get<std::string>();
            product.priceCents = p["priceCents"].get<int>();
            product.consumable = p.value("consumable", false);
            o.products.push_back(std::move(product));
        }
    }
    return o;
}

SimulatedBilling::SimulatedBilling(SimulatedBillingOptions options)
    : options_(std::move(options)) {
    if (options_.products.empty()) options_.products = SimulatedBillingOptions::defaultProducts();
    db_ = openRecord(options_.dataDirectory);
    // Whatever was still clearing when the game last closed has cleared meanwhile.
    const int cleared = completePending();
    if (cleared) Log::info("billing: " + std::to_string(cleared) + " pending payment(s) cleared");
}

SimulatedBilling::~SimulatedBilling() {
    sqlite3_close(db_);
}

void SimulatedBilling::setPurchasesListener(PurchasesListener listener) {
    listener_ = std::move(listener);
}

const BillingProduct* SimulatedBilling::product(const std::string& id) const {
    for (const auto& p : options_.products)
        if (p.id == id) return &p;
    return nullptr;
}

void SimulatedBilling::exec(const char* sql) {
    if (db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Log::warning(std::string("billing: ") + sqlite3_errmsg(db_));
}

std::vector<Purchase> SimulatedBilling::select(const char* where, const std::string& arg) const {
    std::vector<Purchase> out;
    if (!db_) return out;
    Statement q(db_, (std::string("SELECT orderId, productId, state, acknowledged FROM purchases ") +
                      where + " ORDER BY seq")
                         .c_str());
    if (!arg.empty()) q.bind(1, arg);
    while (q.stmt && sqlite3_step(q.stmt) == SQLITE_ROW) {
        Purchase p;
        p.orderId = column(q.stmt, 0);
        p.productId = column(q.stmt, 1);
        p.state = sqlite3_column_int(q.stmt, 2) ? PurchaseState::Purchased : PurchaseState::Pending;
        p.acknowledged = sqlite3_column_int(q.stmt, 3) != 0;
        p.receipt = R"({"orderId":")" + p.orderId + R"(","productId":")" + p.productId + "\"}";
        p.signature = signatureOf(p.receipt);
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<Purchase> SimulatedBilling::record() const {
    return select("");
}

Purchase SimulatedBilling::insert(const std::string& productId, PurchaseState state) {
    // The order id comes from the row, so it is unique across restarts.
    Statement ins(db_, "INSERT INTO purchases (orderId, productId, state) VALUES "
                       "('GPA.sim-' || (SELECT IFNULL(MAX(seq), 0) + 1 FROM purchases), ?, ?)");
    ins.bind(1, productId);
    sqlite3_bind_int(ins.stmt, 2, state == PurchaseState::Purchased ? 1 : 0);
    if (!ins.stmt || sqlite3_step(ins.stmt) != SQLITE_DONE) {
        Log::warning(std::string("billing: cannot record the purchase: ") + sqlite3_errmsg(db_));
        return {};
    }
    auto rows = select("WHERE seq = last_insert_rowid()");
    return rows.empty() ? Purchase{} : rows.front();
}

void SimulatedBilling::later(std::function<void()> deliver) {
    answers_.push_back({now_ + options_.latencySeconds, std::move(deliver)});
}

void SimulatedBilling::notify(BillingResponse response, std::vector<Purchase> purchases) {
    later([this, response, purchases = std::move(purchases)] {
        if (listener_) listener_(response, purchases);
    });
}

void SimulatedBilling::launchPurchase(const std::string& productId) {
    using O = SimulatedBillingOptions::Outcome;
    const O outcome = next_.value_or(options_.outcome);
    next_.reset();
    const BillingProduct* p = product(productId);
    if (options_.offline || !db_) return notify(BillingResponse::ServiceUnavailable, {});
    if (!p) return notify(BillingResponse::ItemUnavailable, {});
    // A one-time product bought (or paying) already, or a pack not yet delivered, is owned.
    for (const Purchase& owned : select("WHERE productId = ?1", productId))
        if (!p->consumable || !owned.acknowledged)
            return notify(BillingResponse::ItemAlreadyOwned, {});
    switch (outcome) {
        case O::Cancelled:
            return notify(BillingResponse::UserCancelled, {});
        case O::Failed:
            return notify(BillingResponse::Error, {});
        case O::Pending: {
            Purchase pending = insert(productId, PurchaseState::Pending);
            if (pending.orderId.empty()) return notify(BillingResponse::Error, {});
            clears_.push_back({now_ + options_.pendingSeconds, pending.orderId});
            return notify(BillingResponse::Ok, {pending});
        }
        case O::Purchased: {
            // Recorded before anyone hears of it: a kill from here on loses nothing.
            Purchase bought = insert(productId, PurchaseState::Purchased);
            if (bought.orderId.empty()) return notify(BillingResponse::Error, {});
            return notify(BillingResponse::Ok, {bought});
        }
    }
}

void SimulatedBilling::queryPurchases(PurchasesListener onResult) {
    if (options_.offline || !db_) {
        later([onResult] { onResult(BillingResponse::ServiceUnavailable, {}); });
        return;
    }
    // What the player still owns: one-time products, and packs not yet delivered.
    std::vector<Purchase> owned;
    for (Purchase& p : select("")) {
        const BillingProduct* product = this->product(p.productId);
        if (!p.acknowledged || (product && !product->consumable)) owned.push_back(std::move(p));
    }
    later([onResult, owned = std::move(owned)] { onResult(BillingResponse::Ok, owned); });
}

void SimulatedBilling::acknowledge(const std::string& orderId, AcknowledgeHandler onDone) {
    BillingResponse response = BillingResponse::ServiceUnavailable;
    if (!options_.offline && db_) {
        Statement upd(db_, "UPDATE purchases SET acknowledged = 1 WHERE orderId = ?1 AND state = 1");
        upd.bind(1, orderId);
        const bool done = upd.stmt && sqlite3_step(upd.stmt) == SQLITE_DONE;
        response = done && sqlite3_changes(db_) == 1 ? BillingResponse::Ok : BillingResponse::Error;
    }
    later([onDone, response] {
        if (onDone) onDone(response);
    });
}

int SimulatedBilling::completePending() {
    const auto pending = select("WHERE state = 0");
    exec("UPDATE purchases SET state = 1 WHERE state = 0");
    clears_.clear();
    std::vector<Purchase> cleared;
    for (const Purchase& p : pending) {
        auto now = select("WHERE orderId = ?1", p.orderId);
        if (!now.empty()) cleared.push_back(now.front());
    }
    if (!cleared.empty()) notify(BillingResponse::Ok, cleared);
    return static_cast<int>(cleared.size());
}

void SimulatedBilling::poll(double realTimeSeconds) {
    now_ = realTimeSeconds;
    for (std::size_t i = 0; i < clears_.size();) {
        if (clears_[i].at > now_) {
            ++i;
            continue;
        }
        Statement upd(db_, "UPDATE purchases SET state = 1 WHERE orderId = ?1 AND state = 0");
        upd.bind(1, clears_[i].orderId);
        if (upd.stmt) sqlite3_step(upd.stmt);
        notify(BillingResponse::Ok, select("WHERE orderId = ?1", clears_[i].orderId));
        clears_.erase(clears_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Answers queued by an answer wait for the next poll.
    const std::size_t due = answers_.size();
    for (std::size_t i = 0; i < due && !answers_.empty() && answers_.front().at <= now_; ++i) {
        auto answer = std::move(answers_.front());
        answers_.pop_front();
        answer.deliver();
    }
}

}  // namespace engine
