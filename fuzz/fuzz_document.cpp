// The level document reader on any bytes: it must give a document or one finished sentence, and
// a document it gives must write out and read back to the very same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cubrik/doc/Document.h"
#include "cubrik/doc/LevelWriter.h"
#include "cubrik/doc/NameMatch.h"

using namespace cubrik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    IdSource ids = randomIds(1);
    auto doc = readDocument(text, ids);
    if (!doc) {
        const std::string& message = doc.message();
        if (message.empty() || message.back() != '.') __builtin_trap();
        return 0;
    }
    std::string written = writeDocument(*doc);
    auto again = readDocument(written, ids);
    if (!again || writeDocument(*again) != written) __builtin_trap();
    if (!sameLevel(*doc->level, *again->level)) __builtin_trap();
    const std::string& name = doc->level->name;
    if (!namedFor(cleanName(name) + ".cubrik", name)) __builtin_trap();
    (void)namedFor(text.substr(0, 100), name);
    return 0;
}
