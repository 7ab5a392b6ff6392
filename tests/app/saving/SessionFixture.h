/*
 * Shared set-up for the session tests: World holds a fake host, clock, settings, picture source,
 * build record and an Editor, and builds a LevelSession over them. SessionTest joins World to a
 * gtest fixture, so tests call start, edit, built and the readers directly. Any changes to
 * fileLimit or build must come before start, since make reads them when the session is built.
 * session is declared last, so it is destroyed before the parts it was built from.
 */
#pragma once
// A level session over the in-memory host and a hand-moved clock.
#include <gtest/gtest.h>

#include <memory>

#include "../../base/FakeClock.h"
#include "../FakeHost.h"
#include "cubrik/doc/Document.h"
#include "cubrik/app/saving/LevelSession.h"

namespace cubrik::test {

// Records each size asked for and answers at once with next; setting next to nullopt gives a
// picture that can't be drawn.
struct FakePictures : PreviewSource {
    void picture(int width, int height, std::function<void(std::optional<std::string>)> done) override {
        sizes.push_back({width, height});
        done(next);
    }
    std::optional<std::string> next = std::string("data:image/jpeg;base64,AAAA");
    std::vector<std::pair<int, int>> sizes;
};

// A document's text for a level named `name` with n boxes.
inline std::string documentText(const std::string& name, int n = 2, const std::string& id = "lvl") {
    // Box i is 40 on each side at x = 40 * i, so with n = 2 the boxes sit at 0 and 40, and
    // segments equals n.
    auto b = std::make_shared<Blockout>();
    b->name = name;
    b->id = id;
    for (int i = 0; i < n; ++i) {
        Room r;
        r.id = "r" + std::to_string(i);
        r.name = r.id;
        r.x = 40 * i;
        r.w = r.h = r.d = 40;
        b->rooms.push_back(std::make_shared<const Room>(r));
    }
    Document doc;
    doc.level = b;
    doc.segments = n;
    return writeDocument(doc);
}

// Everything a session needs, in memory.
class World {
public:
    World() {
        host.setScheduler([this](int ms, std::function<void()> fire) { clock.after(ms, std::move(fire)); });
    }

    // The build part is a lambda over this, so it returns whatever build holds when the session
    // asks, not a copy taken here.
    void make() {
        SessionParts parts{host, clock, settings, pictures,
                           [this] { return build; }, keepGeometry, view, randomIds(1), nullptr,
                           fileLimit};
        session = std::make_unique<LevelSession>(editor, std::move(parts));
    }
    void start() {
        // The session is made only once, so a test may build it first or let start do it.
        if (!session) make();
        session->startUp();
        clock.settle();
        ASSERT_TRUE(editor.ready());
    }
    // One edit: box 0 moves along x.
    void edit(int dx = 20) {
        // Copies the present level, moves box 0 by dx and commits the copy; each call from x 0
        // adds 20, so two edits give 40.
        auto b = std::make_shared<Blockout>(*editor.present());
        Room r = *b->rooms.at(0);
        r.x += dx;
        b->rooms[0] = std::make_shared<const Room>(r);
        ASSERT_TRUE(editor.commit(b));
    }
    void rename(const std::string& name) { ASSERT_TRUE(session->renameLevel(name)); }
    // The build of the present state finished with n segments.
    void built(std::size_t n) {
        // Records a finished build of the present level with working geometry, then tells the
        // session.
        build.b = editor.present();
        build.segments = n;
        build.failed = false;
        build.geometry = [] { return std::make_shared<const Json>(Json{{"key", "k"}}); };
        session->buildChanged();
    }
    // Gives an empty string when the editor shows no message.
    std::string message() const { return editor.message() ? editor.message()->text : ""; }
    bool badMessage() const { return editor.message() && editor.message()->bad; }
    Document fileDocument(const std::string& file) {
        // A file that won't read fails the test and returns an empty Document, so the caller goes
        // on without crashing.
        auto doc = readDocument(host.files.at(file).text, randomIds(2));
        EXPECT_TRUE(doc) << doc.message();
        return doc ? *doc : Document{};
    }

    FakeClock clock;
    FakeHost host;
    MemorySettings settings;
    FakePictures pictures;
    BuildForSave build;
    GeometryCheck keepGeometry;
    ViewHooks view;
    std::int64_t fileLimit = 1'000'000;  // small files: the same rules, quicker tests
    Editor editor{starterLevel("boot")};
    std::unique_ptr<LevelSession> session;
};

class SessionTest : public ::testing::Test, public World {};

}  // namespace cubrik::test
