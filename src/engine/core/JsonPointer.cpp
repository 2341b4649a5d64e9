/*
 * Spells a chain of stack-held pieces as text: append recurses into the parent before adding its
 * own piece, so the result runs from root to leaf.
 */
#include "engine/core/JsonPointer.h"

namespace engine {

// Each character is escaped once in a single pass, so a/b~c becomes /a~1b~0c and no added tilde is
// escaped again.
void JsonPointer::appendKey(std::string& out, std::string_view key) {
    out += '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
}

std::string JsonPointer::str() const {
    std::string out;
    append(out);
    return out;
}

void JsonPointer::append(std::string& out) const {
    switch (kind_) {
        case Kind::Root:
            return;
        case Kind::Text:
            out += *text_;
            return;
        case Kind::Key:
            parent_->append(out);
            appendKey(out, key_);
            return;
        case Kind::Index:
            parent_->append(out);
            out += '/';
            out += std::to_string(index_);
            return;
    }
}

}  // namespace engine
