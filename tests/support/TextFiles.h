#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A whole file as text (empty when it cannot be read).
inline std::string readTextFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// How often `part` occurs in `text`, overlaps included.
inline int countOccurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}
