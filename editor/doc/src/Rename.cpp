/*
 * Changes a level's name in a saved document's text while keeping its other members. The text is
 * first checked with readDocument, and no text comes back when the name already matches. Otherwise
 * the name is set in the parsed tree, every top-level member but snapshots and geometry is written
 * with JsonWriter at indent 1, and those two are appended by hand after it.
 */
#include "cubrik/doc/Rename.h"

#include "cubrik/doc/Document.h"
#include "cubrik/doc/JsonWriter.h"
#include "cubrik/doc/Limits.h"

#include <nlohmann/json.hpp>

namespace cubrik {

Result<std::optional<std::string>> renameInDocument(std::string_view text, const std::string& name,
                                                    const IdSource& ids) {
    // The reader's checks first: only a document the editor could open is rewritten.
    Result<Document> doc = readDocument(text, ids);
    if (!doc) return doc.error();
    // An empty optional means there is nothing to rewrite, not an error.
    if (doc->level->name == name) return std::optional<std::string>();
    // The parse doesn't throw; a failed parse shows as a discarded value.
    Json tree = Json::parse(text, nullptr, false);
    if (tree.is_discarded() || !tree.is_object() || !tree.contains("level") || !tree["level"].is_object())
        return Error{"The level's file isn't a level document."};
    tree["level"]["name"] = name;

    Json head = Json::object();
    for (auto it = tree.begin(); it != tree.end(); ++it)
        if (it.key() != "snapshots" && it.key() != "geometry") head[it.key()] = it.value();
    std::string out;
    JsonWriter(out, 1).value(head);
    // Removes the closing brace and the whitespace before it, then adds a comma unless the object
    // is empty, so one more member can follow. Each appended member writes its own closing brace
    // again.
    auto reopen = [&out] {
        out.pop_back();
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
        if (out.back() != '{') out += ',';
        out += '\n';
    };
    if (auto s = tree.find("snapshots"); s != tree.end()) {
        reopen();
        // A non-empty array puts each snapshot on its own line. Anything else under "snapshots" is
        // written as one value.
        if (s->is_array() && !s->empty()) {
            out += " \"snapshots\": [\n";
            for (std::size_t i = 0; i < s->size(); ++i) {
                if (i > 0) out += ",\n";
                out += "  ";
                JsonWriter(out).value((*s)[i]);
            }
            out += "\n ]\n}";
        } else {
            out += " \"snapshots\": ";
            JsonWriter(out).value(*s);
            out += "\n}";
        }
    }
    if (auto g = tree.find("geometry"); g != tree.end()) {
        reopen();
        out += " \"geometry\": ";
        JsonWriter(out).value(*g);
        out += "\n}";
    }
    return std::optional<std::string>(std::move(out));
}

}  // namespace cubrik
