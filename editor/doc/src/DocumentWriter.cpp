/*
 * Writes a Document as JSON text indented by one space per level. The head and the level go
 * through JsonWriter. The snapshots and geometry are then spliced in by reopening the closed
 * object's text. That way snapshot lines that already exist as text go in unchanged, one per line.
 */
#include <nlohmann/json.hpp>

#include "cubrik/doc/Document.h"
#include "cubrik/doc/LevelWriter.h"
#include "cubrik/doc/Limits.h"
#include "cubrik/doc/Snapshot.h"

namespace cubrik {

namespace {

// Takes off the closing brace and the white space before it, so that a member can follow.
void reopen(std::string& text) {
    // Expects text to end with the closing brace the writer wrote last.
    text.pop_back();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
}

void appendSnapshots(std::string& text, const std::vector<std::string_view>& lines) {
    reopen(text);
    // The spacing matches that of a member written by the writer with an indent of one.
    text += ",\n \"snapshots\": [\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += ",\n";
        text += "  ";
        text += lines[i];
    }
    text += "\n ]\n}";
}

void appendGeometry(std::string& text, const Json& geometry) {
    reopen(text);
    text += ",\n \"geometry\": ";
    JsonWriter(text).value(geometry);
    text += "\n}";
}

}  // namespace

// Snapshots that were read are written afresh with snapshotText, followed by the kept lines in
// their stored form. The views in lines point into texts, which lives until the call returns.
std::string writeDocument(const Document& doc) {
    std::vector<std::string> texts;
    if (doc.snapshots)
        for (const Snapshot& s : *doc.snapshots) texts.push_back(snapshotText(s));
    std::vector<std::string_view> lines(texts.begin(), texts.end());
    if (doc.keptSnapshots) lines.insert(lines.end(), doc.keptSnapshots->begin(), doc.keptSnapshots->end());
    return writeDocument(doc, lines);
}

std::string writeDocument(const Document& doc, const std::vector<std::string_view>& snapshotLines) {
    std::string text;
    JsonWriter w(text, 1);
    w.beginObject();
    w.key("format").string(DOCUMENT_FORMAT);
    w.key("version").integer(DOCUMENT_VERSION);
    if (doc.segments) w.key("segments").integer(*doc.segments);
    if (doc.preview) w.key("preview").string(*doc.preview);
    w.key("level");
    writeLevel(w, *doc.level);
    w.endObject();
    // Snapshots always come before geometry, and both come after the level.
    if (!snapshotLines.empty()) appendSnapshots(text, snapshotLines);
    if (doc.geometry) appendGeometry(text, *doc.geometry);
    return text;
}

}  // namespace cubrik
