#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One input of each attack, as a fuzz target gets it and as the test suite replays the
// inputs that once found something. None may crash, hang, leak or trip a sanitizer.
namespace fuzz {

// The first byte picks the kind of data file (object template, scene, animator
// controller, animation clip, animator override, settings, spoken lines, a WAV sound) in
// its low half,
// and in its high half a damage to one file (a FIFO, a link loop, a link out of the data
// or a folder in its place); the rest is its text.
void dataFile(const std::uint8_t* data, std::size_t size);
// A data-file input changed the way a careless author or a damaged disk would: its JSON with
// one value of another type, one value changed, one array grown, or one file damaged. Writes
// at most maxSize bytes back into data and returns the new size, or 0 when the text is no
// JSON to work on (the byte-level mutator's turn).
std::size_t mutateDataFile(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                           unsigned seed);
// A script: parsed, then run for a few frames.
void script(const std::uint8_t* data, std::size_t size);
// The remote-configuration server's answer.
void remoteConfig(const std::uint8_t* data, std::size_t size);

// The data-file kinds, for seeding: the byte to put in front of a file of data/.
std::uint8_t dataKindOf(const std::string& relativePath);

}  // namespace fuzz
