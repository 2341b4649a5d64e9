#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of handlers called in the order they were added. A handler may add,
// remove or notify again while it runs: each notification works on a copy.
template <class... Args>
class Multicast {
public:
    using Handler = std::function<void(Args...)>;

    Multicast() noexcept : nextId_(1) {}

    // Returns the id to unsubscribe with.
    int add(Handler handler) {
        int id = nextId_++;
        handlers_.emplace_back(id, std::move(handler));
        return id;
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
    int nextId_;
};

}  // namespace engine
