#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Where a value sits in a data file, as a JSON pointer ("/children/2/components/0/radius").
// The readers pass it down as a chain of pieces on their own stack and it is spelled out
// only when a mistake is reported: a load builds no text for the many fields that are right.
// A piece refers to its parent and its key, so it never outlives the call that made it;
// whatever keeps a place for later keeps str().
class JsonPointer {
public:
    // The document's root: "".
    JsonPointer() = default;
    // A place already spelled out.
    explicit JsonPointer(const std::string& text) : text_(&text), kind_(Kind::Text) {}
    explicit JsonPointer(std::string&&) = delete;
    JsonPointer(const JsonPointer& parent, std::string_view key)
        : parent_(&parent), key_(key), kind_(Kind::Key) {}
    JsonPointer(const JsonPointer& parent, std::size_t index)
        : parent_(&parent), index_(index), kind_(Kind::Index) {}
    JsonPointer(const JsonPointer&) = delete;
    JsonPointer& operator=(const JsonPointer&) = delete;

    JsonPointer child(std::string_view key) const { return {*this, key}; }
    JsonPointer index(std::size_t i) const { return {*this, i}; }
    std::string str() const;

    // Appends "/" and key with "~" and "/" escaped, as a pointer spells a key.
    static void appendKey(std::string& out, std::string_view key);

private:
    void append(std::string& out) const;

    enum class Kind : unsigned char { Root, Text, Key, Index };
    const JsonPointer* parent_ = nullptr;
    const std::string* text_ = nullptr;
    std::string_view key_;
    std::size_t index_ = 0;
    Kind kind_ = Kind::Root;
};

}  // namespace engine
