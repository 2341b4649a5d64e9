#pragma once

#include <memory>

namespace engine {

// Something a Ref can point at. Its token dies with it, so every Ref to it
// reads empty from then on.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;

    std::weak_ptr<const void> lifeToken() const { return token_; }

protected:
    ~Trackable() = default;
    // Called as destruction begins, before any hook runs, so code in a
    // destroyed-hook already sees its own Refs empty.
    void expire() { token_.reset(); }

private:
    std::shared_ptr<const void> token_ = std::make_shared<int>(0);
};

}  // namespace engine
