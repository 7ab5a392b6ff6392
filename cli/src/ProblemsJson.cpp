/*
 * Writes the problems as a JSON list and tells whether any of them counts against the level; a
 * list of notes only does not.
 */
#include "cubrik/cli/ProblemsJson.h"

#include <algorithm>

#include "cubrik/doc/JsonWriter.h"

namespace cubrik::cli {

std::string problemsJson(const std::vector<Problem>& list) {
    std::string out;
    JsonWriter w(out);
    w.beginObject().key("problems").beginArray();
    for (const Problem& p : list) {
        w.beginObject().key("text").string(p.text);
        // "note" and "room" appear only when set, so a plain problem carries only "text".
        if (p.note) w.key("note").boolean(true);
        if (p.room) w.key("room").string(*p.room);
        w.endObject();
    }
    w.endArray().endObject();
    return out;
}

bool anyProblem(const std::vector<Problem>& list) {
    return std::any_of(list.begin(), list.end(), [](const Problem& p) { return !p.note; });
}

}  // namespace cubrik::cli
