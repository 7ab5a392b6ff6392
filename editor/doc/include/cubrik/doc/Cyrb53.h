#pragma once
// The 53-bit string hash that names a state's geometry cache.
#include <cstdint>
#include <string>
#include <string_view>

namespace cubrik {

// The cyrb53 hash (seed 0) of the text's UTF-16 code units; the text is UTF-8, a broken byte
// counting as U+FFFD. The result is below 2^53.
std::uint64_t cyrb53(std::string_view utf8);

// The hash in lower-case hexadecimal, without leading zeros.
std::string cyrb53Text(std::string_view utf8);

}  // namespace cubrik
