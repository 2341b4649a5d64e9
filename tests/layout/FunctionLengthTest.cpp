#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TextFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path kApp =
    fs::weakly_canonical(fs::path(PH_TEST_FIXTURES) / ".." / ".." / "src" / "app");

constexpr int kMaxLines = 60;

// The source with comments, string and character literals and preprocessor lines blanked,
// newlines kept, so that only code braces are left and line numbers still hold.
std::string codeOnly(const std::string& s) {
    std::string out = s;
    auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < out.size(); ++k)
            if (out[k] != '\n') out[k] = ' ';
    };
    bool lineStart = true;
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        std::size_t end = i + 1;
        if (lineStart && c == '#') {
            while (end < s.size() && !(s[end] == '\n' && s[end - 1] != '\\')) ++end;
        } else if (s.compare(i, 2, "//") == 0) {
            end = s.find('\n', i);
        } else if (s.compare(i, 2, "/*") == 0) {
            end = s.find("*/", i + 2);
            end = end == std::string::npos ? end : end + 2;
        } else if (s.compare(i, 2, "R\"") == 0 &&
                   (i == 0 || !std::isalnum(static_cast<unsigned char>(s[i - 1])))) {
            const std::size_t open = s.find('(', i);
            const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
            end = s.find(close, open);
            end = end == std::string::npos ? end : end + close.size();
        } else if (c == '"' ||
                   (c == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(s[i - 1]))))) {
            while (end < s.size() && s[end] != c) end += s[end] == '\\' ? 2 : 1;
            ++end;
        } else {
            if (!std::isspace(static_cast<unsigned char>(c))) lineStart = false;
            if (c == '\n') lineStart = true;
            ++i;
            continue;
        }
        if (end == std::string::npos || end > s.size()) end = s.size();
        blank(i, end);
        i = end;
    }
    return out;
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\n") - first + 1);
}

// What a '{' opens, read from the code before it back to the last ';', '{' or '}'.
enum class Opens { Scope, Function, Other };

Opens opens(std::string head) {
    head = trimmed(head);
    // operator= and its kin are names, not assignments.
    for (auto at = head.find("operator"); at != std::string::npos;
         at = head.find("operator", at + 1))
        for (std::size_t k = at + 8; k < head.size() && head[k] != '(' &&
                                     !std::isalnum(static_cast<unsigned char>(head[k]));
             ++k)
            head[k] = '_';
    if (head.starts_with("template")) {
        const auto close = head.find('>');
        head = close == std::string::npos ? head : trimmed(head.substr(close + 1));
    }
    if (head.starts_with("namespace") || head.starts_with("extern")) return Opens::Scope;
    if (head.starts_with("enum")) return Opens::Other;
    if ((head.starts_with("class") || head.starts_with("struct") || head.starts_with("union")) &&
        head.find('(') == std::string::npos)
        return Opens::Scope;
    int depth = 0;
    bool call = false;
    for (char c : head) {
        if (c == '(') ++depth;
        if (c == ')') --depth, call = true;
        if (c == '=' && depth == 0) return Opens::Other;  // an initializer or a lambda
    }
    return call ? Opens::Function : Opens::Other;
}

// The name a function head declares: the word before its parameter list.
std::string nameIn(const std::string& head) {
    std::string before = trimmed(head.substr(0, head.find('(')));
    const auto space = before.find_last_of(" \t\n*&");
    return space == std::string::npos ? before : before.substr(space + 1);
}

// Every function defined at namespace scope or as a class member whose body runs over
// `limit` lines, from the line of its '{' to the line of its '}', as "file:line: name, n lines".
// Lambdas held in variables and functions defined inside functions count as part of what
// holds them; a macro that opens or closes a brace is not seen.
std::string longFunctions(const std::string& file, const std::string& source, int limit) {
    const std::string code = codeOnly(source);
    std::string found;
    std::size_t headStart = 0;
    int line = 1;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '\n') ++line;
        if (c == ';' || c == '}') headStart = i + 1;
        if (c != '{') continue;
        const std::string head = code.substr(headStart, i - headStart);
        headStart = i + 1;
        const Opens kind = opens(head);
        if (kind == Opens::Scope) continue;
        // Skip the braced block, counting its lines.
        const int first = line;
        for (int depth = 1; depth > 0 && ++i < code.size();) {
            if (code[i] == '\n') ++line;
            depth += code[i] == '{' ? 1 : code[i] == '}' ? -1 : 0;
        }
        headStart = i + 1;
        const int lines = line - first + 1;
        if (kind == Opens::Function && lines > limit)
            found += file + ":" + std::to_string(first) + ": " + nameIn(head) + ", " +
                     std::to_string(lines) + " lines\n";
    }
    return found;
}

std::string longFunctionsUnder(const fs::path& root, int limit) {
    std::string found;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".cpp")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files)
        found += longFunctions(f.lexically_relative(root).generic_string(), readTextFile(f), limit);
    return found;
}

// A body of n lines with something in it that looks like a brace but is not one.
std::string body(int lines) {
    std::string s = "{\n";
    for (int k = 2; k < lines; ++k) s += k % 2 ? "    x += \"}\";  // }\n" : "    f('{');\n";
    return s + "}\n";
}

}  // namespace

// The application's functions each stay short enough to read as one step.
TEST(FunctionLength, NoFunctionInAppIsOverSixtyLines) {
    ASSERT_TRUE(fs::is_directory(kApp));
    EXPECT_EQ(longFunctionsUnder(kApp, kMaxLines), "");
}

// The scanner itself: members and free functions are caught at their length, braces in
// comments, literals and initializers are not mistaken for bodies, and namespaces and
// classes are looked into rather than counted.
TEST(FunctionLength, ScannerFindsLongBodiesOnly) {
    const std::string source =
        "#include <x>\n"
        "#define OPEN {\n"
        "namespace {\n"
        "const char* kTable[] = {\"{\", \"}\"};\n"
        "int shortOne(int a = 1) {\n  return a;\n}\n"
        "template <class T>\nT longFree(T t) " +
        body(4) +
        "}  // namespace\n"
        "struct Player : Base {\n"
        "    Player() : a{1}, b(2) {}\n"
        "    Player& operator=(const Player&) " +
        body(5) + "    void run() const noexcept " + body(3) +
        "};\n"
        "auto lambda = [](int x) " +
        body(9) +
        ";\n"
        "enum class Kind { A, B };\n"
        "/* int commented() { */\n"
        "const char* raw = R\"x({ not code )\" })x\";\n"
        "void Player::inOut() " +
        body(6);
    EXPECT_EQ(longFunctions("a.cpp", source, 3),
              "a.cpp:9: longFree, 4 lines\n"
              "a.cpp:16: operator=, 5 lines\n"
              "a.cpp:38: Player::inOut, 6 lines\n");
}
