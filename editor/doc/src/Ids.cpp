/*
 * Makes new ids of NEW_ID_CHARS random characters drawn from digits and lower-case letters, and
 * checks ids read from files. Each IdSource holds its engine through a shared pointer, so copies
 * of one source draw from the same sequence. A source made from a given seed gives the same ids
 * every time.
 */
#include "cubrik/doc/Ids.h"

#include <algorithm>
#include <memory>
#include <random>

#include "cubrik/doc/Limits.h"

namespace cubrik {

namespace {

constexpr std::string_view ID_CHARS = "0123456789abcdefghijklmnopqrstuvwxyz";

IdSource idsFrom(std::shared_ptr<std::mt19937_64> engine) {
    return [engine = std::move(engine)] {
        std::uniform_int_distribution<std::size_t> pick(0, ID_CHARS.size() - 1);
        std::string id(NEW_ID_CHARS, ' ');
        for (char& c : id) c = ID_CHARS[pick(*engine)];
        return id;
    };
}

// Accepts upper-case letters as well, although generated ids never contain them.
bool idChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

IdSource randomIds() {
    std::random_device device;
    // Four draws from random_device seed the engine, rather than a single 32-bit value.
    std::seed_seq seed{device(), device(), device(), device()};
    return idsFrom(std::make_shared<std::mt19937_64>(seed));
}

IdSource randomIds(std::uint64_t seed) { return idsFrom(std::make_shared<std::mt19937_64>(seed)); }

bool validId(std::string_view id) {
    // An empty id, or one longer than MAX_ID_CHARS, is refused before its characters are checked.
    return !id.empty() && id.size() <= MAX_ID_CHARS && std::all_of(id.begin(), id.end(), idChar);
}

}  // namespace cubrik
