#pragma once
// Small builders shared by the document tests.
#include <string>

#include <nlohmann/json.hpp>

#include "cubrik/builder/Blockout.h"
#include "cubrik/doc/Ids.h"
#include "cubrik/doc/JsonWriter.h"

namespace cubrik::test {

// A valid room object at place n.
inline Json roomJson(const std::string& id, int x = 0) {
    return Json{{"id", id}, {"name", "Room " + id}, {"x", x}, {"y", 0}, {"z", 0},
                {"w", 20}, {"h", 20}, {"d", 20}, {"theme", "rock"}};
}

inline Json levelJson(Json rooms) {
    return Json{{"name", "Hall"}, {"light", 0.8}, {"rooms", std::move(rooms)}};
}

inline Json documentJson(Json level) {
    return Json{{"format", "cubrik"}, {"version", 1}, {"level", std::move(level)}};
}

// A plain box.
inline Room box(std::string id, std::string name, int x, int y, int z, int w, int h, int d) {
    Room r;
    r.id = std::move(id);
    r.name = std::move(name);
    r.x = x, r.y = y, r.z = z, r.w = w, r.h = h, r.d = d;
    return r;
}

// Ids "n1", "n2", ... in turn, so that tests know which ids a reader draws.
inline IdSource countingIds() {
    auto next = std::make_shared<int>(0);
    return [next] { return "n" + std::to_string(++*next); };
}

}  // namespace cubrik::test
