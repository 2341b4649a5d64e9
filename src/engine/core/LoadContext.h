#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/JsonPointer.h"

namespace engine {

class Component;
class DataFolder;
class Object;

// Resolves another path from the same root as the reference being fixed up.
using PathResolver = std::function<Object*(const std::string& path)>;
// Binds a resolved target; returns an error message, or empty on success.
using RefAssign = std::function<std::string(Object* target, const PathResolver& resolve)>;

struct RefFixup {
    Object* root = nullptr;  // null: the roots of the scene being loaded
    std::vector<Object*>* sceneRoots = nullptr;
    std::string path;
    std::string file;
    std::string pointer;
    Component* owner = nullptr;
    std::string field;
    RefAssign assign;
};

// State carried through one load: the file being read, where references are
// resolved from, and every mistake found so far.
class LoadContext {
public:
    LoadContext(std::vector<DataError>& errors, std::vector<RefFixup>& fixups)
        : errors_(errors), fixups_(fixups) {}

    std::string file;
    Object* root = nullptr;
    std::vector<Object*>* sceneRoots = nullptr;
    Component* owner = nullptr;
    std::string field;
    // The data folder being loaded from, for fields that name other data files; null for a
    // document built in memory.
    const DataFolder* dataFolder = nullptr;

    void error(const std::string& pointer, const std::string& message) {
        errors_.push_back({file, pointer, message});
    }
    void error(const JsonPointer& pointer, const std::string& message) {
        errors_.push_back({file, pointer.str(), message});
    }
    // A fixup is resolved after the readers have returned: it keeps its place spelled out.
    void addFixup(const std::string& path, const JsonPointer& pointer, RefAssign assign) {
        fixups_.push_back(
            {root, sceneRoots, path, file, pointer.str(), owner, field, std::move(assign)});
    }
    // A field set again (an override) drops the fixups of its earlier value.
    void dropFixups(Component* owner, const std::string& field);
    std::size_t errorCount() const { return errors_.size(); }

private:
    std::vector<DataError>& errors_;
    std::vector<RefFixup>& fixups_;
};

inline void LoadContext::dropFixups(Component* c, const std::string& f) {
    std::erase_if(fixups_, [&](const RefFixup& x) { return x.owner == c && x.field == f; });
}

}  // namespace engine
