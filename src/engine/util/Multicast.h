#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/util/Subscription.h"

namespace engine {

// A list of handlers called in the order they were added. A handler may add,
// remove or notify again while it runs: each notification works on a copy.
template <class... Args>
class Multicast {
public:
    using Handler = std::function<void(Args...)>;

    Multicast() = default;
    // A copy has the same handlers but its own life: subscriptions stay with the original.
    Multicast(const Multicast& other) : handlers_(other.handlers_), nextId_(other.nextId_) {}
    Multicast& operator=(const Multicast& other) {
        handlers_ = other.handlers_;
        nextId_ = other.nextId_;
        return *this;
    }

    // Returns the id to unsubscribe with.
    int add(Handler handler) {
        int id = nextId_++;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    // The handler stays until the returned subscription is reset or destroyed.
    [[nodiscard]] Subscription subscribe(Handler handler) {
        const int id = add(std::move(handler));
        return Subscription([this, id, alive = std::weak_ptr<bool>(alive_)] {
            if (!alive.expired()) remove(id);
        });
    }
    void remove(int id) {
        std::erase_if(handlers_, [id](auto& h) { return h.first == id; });
    }
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }
    void clear() { handlers_.clear(); }
    void notify(Args... args) const {
        auto copy = handlers_;
        for (auto& [id, h] : copy)
            if (h) h(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
    // Lets a subscription that outlives its event do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
