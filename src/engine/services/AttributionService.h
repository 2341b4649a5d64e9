#pragma once

#include <string>

namespace engine {

// The mobile attribution client, as far as the game reports to it.
class AttributionService {
public:
    struct AdRevenue {
        std::string adPlatform;
        std::string currency;
        double revenue = 0.0;
    };

    virtual ~AttributionService() = default;

    // Fire and forget; may be called from any thread.
    virtual void reportAdRevenue(const AdRevenue& revenue) = 0;
};

}  // namespace engine
