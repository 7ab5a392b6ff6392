#pragma once
// Ids of rooms, levels and snapshots. New ones are random; the source is passed in so that
// tests can draw a known sequence.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace cubrik {

// Gives a new id each call.
using IdSource = std::function<std::string()>;

// 7 random characters from 0-9 and a-z, seeded from the system's random device.
IdSource randomIds();
// The same sequence of such ids for the same seed.
IdSource randomIds(std::uint64_t seed);

// True for 1 to 16 characters from 0-9, a-z and A-Z: a level's or a snapshot's id.
bool validId(std::string_view id);

}  // namespace cubrik
