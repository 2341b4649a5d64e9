#pragma once

#include <filesystem>
#include <ostream>

// Loads every data file under a folder through the loaders the game uses and
// prints every mistake with its file and JSON pointer.
class DataValidator {
public:
    // Returns how many errors were found.
    static int validate(const std::filesystem::path& dataRoot, std::ostream& out);
    // The same for a whole data root, which must also hold every file the game starts from.
    static int validateRoot(const std::filesystem::path& dataRoot, std::ostream& out);
    // One file of the folder, as validate() checks each.
    static int checkFile(const std::filesystem::path& dataRoot, const std::filesystem::path& file,
                         std::ostream& out);
};
