/*
 * Loads packs by name through a settable source and shares one load for each name. Later calls for
 * a loaded name are answered at once, and calls arriving while a load is pending wait on it. The
 * source's callback may run at once or later; it holds only a weak reference to the loader's state
 * and a flag, so a second call of it is ignored. finish parses the bytes, keeps a good pack for
 * later calls, drops a failed load so the name can be tried again, then answers every waiter.
 */
#include "cubrik/fly/PackLoader.h"

#include <utility>

namespace cubrik {

PackLoader::PackLoader(PackSource source) : state_(std::make_shared<State>()) {
    state_->source = std::move(source);
}

void PackLoader::setSource(PackSource source) { state_->source = std::move(source); }

void PackLoader::load(const std::string& name, PackAnswer answer) {
    auto found = state_->loads.find(name);
    if (found != state_->loads.end()) {
        if (found->second->pack) return answer(found->second->pack);
        found->second->waiting.push_back(std::move(answer));
        return;
    }
    auto load = std::make_shared<Load>();
    load->waiting.push_back(std::move(answer));
    state_->loads.emplace(name, load);
    // The load is already registered, so finish finds it current and erases it.
    if (!state_->source) return finish(state_, name, load, Error{PACK_NO_SOURCE});
    // The source may answer at once, or after this loader is gone.
    auto answered = std::make_shared<bool>(false);
    state_->source(PACK_VERSION, name,
                   [state = std::weak_ptr<State>(state_), name, load, answered](Result<PackBytes> bytes) {
                       if (*answered) return;
                       *answered = true;
                       finish(state, name, load, std::move(bytes));
                   });
}

void PackLoader::finish(const std::weak_ptr<State>& weak, const std::string& name,
                        const std::shared_ptr<Load>& load, Result<PackBytes> bytes) {
    Result<SharedPack> result = Error{};
    if (!bytes) {
        result = bytes.error();
    } else if (Result<Pack> pack = readPack(*bytes); !pack) {
        result = pack.error();
    } else {
        result = SharedPack(std::make_shared<const Pack>(std::move(pack).value()));
    }
    // The waiters are taken out before any is answered, and the state is updated first, so an
    // answer that asks for the same name again sees the kept pack or starts a fresh load.
    std::vector<PackAnswer> waiting = std::move(load->waiting);
    load->waiting.clear();
    if (auto state = weak.lock()) {
        auto found = state->loads.find(name);
        // Erases only if the entry still points at this load, leaving any other load under the
        // same name alone.
        const bool current = found != state->loads.end() && found->second == load;
        if (result.ok()) {
            load->pack = *result;
        } else if (current) {
            state->loads.erase(found);
        }
    }
    for (PackAnswer& answer : waiting) answer(result);
}

PackLoader& packLoader() {
    // Created on first use and shared by setPackSource and loadPack.
    static PackLoader loader;
    return loader;
}

void setPackSource(PackSource source) { packLoader().setSource(std::move(source)); }

void loadPack(const std::string& name, PackAnswer answer) { packLoader().load(name, std::move(answer)); }

}  // namespace cubrik
