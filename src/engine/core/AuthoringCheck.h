#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataError.h"

namespace engine {

class Object;

// Handed to a component that checks its own configuration against the file it was loaded
// from: the rules that would otherwise live only in the authors' notes. Findings carry the
// component's file and JSON pointer.
class AuthoringCheck {
public:
    using SceneLookup = std::function<const std::vector<Object*>*(std::string_view gamePath)>;

    AuthoringCheck(std::vector<DataError>& findings, std::string file, std::string pointer,
                   const std::vector<Object*>& roots, bool inScene, SceneLookup scenes)
        : findings_(findings),
          file_(std::move(file)),
          pointer_(std::move(pointer)),
          roots_(roots),
          inScene_(inScene),
          scenes_(std::move(scenes)) {}

    // `field` is a JSON pointer below the component ("charactersInLevel/0/character").
    void error(const std::string& message, std::string_view field = {});
    void warning(const std::string& message, std::string_view field = {});

    // The roots of the file being checked: a scene's objects, or a template's one root.
    const std::vector<Object*>& roots() const { return roots_; }
    bool inScene() const { return inScene_; }
    const std::string& file() const { return file_; }
    // Another scene of the data, built once for the checks; null if it does not load.
    const std::vector<Object*>* scene(std::string_view gamePath) const {
        return scenes_ ? scenes_(gamePath) : nullptr;
    }

private:
    std::string pointerOf(std::string_view field) const;

    std::vector<DataError>& findings_;
    std::string file_;
    std::string pointer_;
    const std::vector<Object*>& roots_;
    bool inScene_;
    SceneLookup scenes_;
};

}  // namespace engine
