#pragma once
// Loading texture packs by name through a replaceable source, once per name for the whole run.
// Everything here runs on one thread (the interface thread); nothing is locked.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cubrik/Result.h"
#include "cubrik/fly/Pack.h"

namespace cubrik {

inline constexpr const char* PACK_D1 = "d1";
// What loads fail with while no source is set.
inline constexpr const char* PACK_NO_SOURCE = "The game's textures aren't here.";

using PackBytes = std::vector<std::uint8_t>;
using SharedPack = std::shared_ptr<const Pack>;
using PackAnswer = std::function<void(Result<SharedPack>)>;
// Gives a pack's bytes (or a failure's message) for a format version and a name, by calling
// `done` once, at once or later, on the loader's thread.
using PackSource = std::function<void(int version, const std::string& name,
                                      std::function<void(Result<PackBytes>)> done)>;

class PackLoader {
public:
    explicit PackLoader(PackSource source = {});

    // Later loads go to this source; loads under way finish from the one they asked.
    void setSource(PackSource source);

    // Answers with the pack of that name. A pack loaded before answers at once; a load under way
    // is shared; otherwise the source is asked. A failure reaches every caller waiting on it and
    // is forgotten, so that the next load asks the source again.
    void load(const std::string& name, PackAnswer answer);

private:
    struct Load {
        SharedPack pack;                // once loaded
        std::vector<PackAnswer> waiting;  // while under way
    };
    struct State {
        PackSource source;
        std::map<std::string, std::shared_ptr<Load>> loads;
    };
    static void finish(const std::weak_ptr<State>& state, const std::string& name,
                       const std::shared_ptr<Load>& load, Result<PackBytes> bytes);

    std::shared_ptr<State> state_;
};

// The program's one loader, which the editor's views share.
PackLoader& packLoader();
void setPackSource(PackSource source);
void loadPack(const std::string& name, PackAnswer answer);

}  // namespace cubrik
