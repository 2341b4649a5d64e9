#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One input of each attack, as a fuzz target gets it and as the test suite replays the
// inputs that once found something. None may crash, hang, leak or trip a sanitizer.
namespace fuzz {

// The first byte picks the kind of data file (object template, scene, animator
// controller, animation clip, animator override, settings); the rest is its text.
void dataFile(const std::uint8_t* data, std::size_t size);
// A script: parsed, then run for a few frames.
void script(const std::uint8_t* data, std::size_t size);
// The remote-configuration server's answer.
void remoteConfig(const std::uint8_t* data, std::size_t size);

// The data-file kinds, for seeding: the byte to put in front of a file of data/.
std::uint8_t dataKindOf(const std::string& relativePath);

}  // namespace fuzz
