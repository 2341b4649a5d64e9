#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

const fs::path kData = fs::path(PH_TEST_FIXTURES) / ".." / ".." / "data";

json load(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// Points into the given object, so the result is valid only while that document lives. Null means
// no component of this type.
const json* componentOf(const json& object, const std::string& type) {
    if (!object.contains("components")) return nullptr;
    for (const json& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// Where a pulled pin rests, across the screen: its sprite's extent at its open place, and
// whether it was pulled out sideways rather than lifted.
struct Span {
    float from, to;
    bool sideways = false;
};

void pinsIn(const json& object, const std::string& path,
            std::vector<std::pair<std::string, Span>>& out) {
    const std::string here = path + "/" + object.value("name", "");
    const json* pin = componentOf(object, "PinHandler");
    const json* sprite = componentOf(object, "Sprite");
    if (pin && sprite) {
        const float x = pin->at("openPosition")[0].get<float>();
        const float length = sprite->at("size")[0].get<float>();
        const float width = sprite->at("size")[1].get<float>();
        const float turn = object.contains("rotation") ? object["rotation"][2].get<float>() : 0;
        const bool upright = std::fmod(std::abs(turn), 180.0f) == 90.0f;
        const float half = (upright ? width : length) / 2;
        const json at = object.value("position", json::array({0, 0, 0}));
        const float dx = x - at[0].get<float>();
        const float dy = pin->at("openPosition")[1].get<float>() - at[1].get<float>();
        out.push_back({here, {x - half, x + half, std::abs(dx) > std::abs(dy)}});
    }
    if (object.contains("children"))
        for (const json& child : object["children"]) pinsIn(child, here, out);
}

// A pin pulled out sideways leaves the room: it ends wholly off the screen, having passed
// behind the house's wall. A lifted one (a gate) ends inside the house or out of sight,
// never in the sky beside the house.
TEST(PulledPins, EndOutOfTheRoomOrOutOfSight) {
    const json frame = load(kData / "Prefabs" / "Environments" / "HouseFrame.json");
    float houseEdge = 0;
    for (const json& part : frame["children"])
        if (part["name"] == "RightWall")
            houseEdge = part["position"][0].get<float>() +
                        componentOf(part, "Sprite")->at("size")[0].get<float>() / 2;
    ASSERT_GT(houseEdge, 0);
    const json scene = load(kData / "Scenes" / "MainGame.json");
    // The portrait screen's half width in world units, through the gameplay camera.
    float screenEdge = 0;
    for (const json& o : scene["objects"])
        if (const json* cam = componentOf(o, "Camera"))
            screenEdge = cam->at("orthographicSize").get<float>() * 1080.0f / 1920.0f;
    ASSERT_GT(screenEdge, houseEdge);

    int pins = 0;
    for (const auto& entry : fs::directory_iterator(kData / "Levels")) {
        if (entry.path().extension() != ".json") continue;
        std::vector<std::pair<std::string, Span>> found;
        pinsIn(load(entry.path()), entry.path().filename().string() + ":", found);
        for (const auto& [name, span] : found) {
            ++pins;
            auto overlaps = [&](float lo, float hi) { return span.from < hi && span.to > lo; };
            EXPECT_FALSE(overlaps(houseEdge, screenEdge) || overlaps(-screenEdge, -houseEdge))
                << name << " rests from x " << span.from << " to " << span.to
                << ", in the sky between the house (" << houseEdge << ") and the screen's edge ("
                << screenEdge << ")";
            if (span.sideways) {
                EXPECT_FALSE(overlaps(-screenEdge, screenEdge))
                    << name << " rests from x " << span.from << " to " << span.to
                    << ", in plain view rather than off the screen";
            }
        }
    }
    EXPECT_GT(pins, 0);
}

}  // namespace
