#include "cubrik/cli/InspectJson.h"

#include <vector>

#include "cubrik/doc/JsonWriter.h"

namespace cubrik::cli {

namespace {

template <class T>
void numbers(JsonWriter& w, std::string_view key, const std::vector<T>& xs) {
    w.key(key).beginArray();
    for (T x : xs) w.number(static_cast<double>(x));
    w.endArray();
}

template <class T, std::size_t N>
void numbers(JsonWriter& w, std::string_view key, const std::array<T, N>& xs) {
    w.key(key).beginArray();
    for (T x : xs) w.number(static_cast<double>(x));
    w.endArray();
}

void object(JsonWriter& w, const LevelObject& o) {
    w.beginObject();
    w.key("type").integer(o.type);
    w.key("id").integer(o.id);
    w.key("segment").integer(o.segment);
    numbers(w, "pos", o.pos);
    numbers(w, "orient", o.orient);
    w.key("size").number(o.size);
    w.key("vclip").integer(o.vclip);
    w.endObject();
}

}  // namespace

std::string texturedJson(const TexturedLevel& level) {
    std::string out;
    JsonWriter w(out);
    w.beginObject();
    w.key("version").integer(level.version);
    w.key("segments").integer(level.segments);
    numbers(w, "positions", level.positions);
    numbers(w, "verts", level.verts);
    numbers(w, "children", level.children);
    numbers(w, "base", level.base);
    numbers(w, "overlay", level.overlay);
    numbers(w, "uvl", level.uvl);
    numbers(w, "wallType", level.wallType);
    w.key("objects").beginArray();
    for (const LevelObject& o : level.objects) object(w, o);
    w.endArray();
    w.key("radius").number(level.radius);
    w.endObject();
    return out;
}

}  // namespace cubrik::cli
