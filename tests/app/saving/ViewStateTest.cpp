/*
 * Checks how applyViewState lays a stored per-level view text and a separate grid setting over the
 * current view settings, field by field, keeping the current value wherever a stored one is
 * missing or not valid. It then uses the session fixture to show three things. View, selection and
 * camera are kept per level and come back when the level is reopened. Panel flags are written to
 * settings as they change. A stored panel place is read only when it is well formed.
 */
#include "cubrik/app/saving/ViewState.h"

#include "SessionFixture.h"

namespace cubrik::test {
namespace {

// One row of the table: a label for SCOPED_TRACE, the stored view text and the grid text (either
// may be absent), and a check run on the result.
struct ApplyCase {
    const char* what;
    std::optional<std::string> stored;
    std::optional<std::string> grid;
    void (*expect)(const ViewState&);
};

TEST(ViewState, EachFieldOnlyWhenValid) {
    Blockout level;
    Room r;
    r.id = "a";
    // Room "a" exists, so a stored selection of "a" is kept, while "gone" in a later case names no
    // room and is dropped.
    level.rooms.push_back(std::make_shared<const Room>(r));
    ViewState current;
    // The current settings are the fallback: grid 10 and the Solid look survive whenever nothing
    // valid replaces them.
    current.view.grid = 10;
    current.view.look = Look::Solid;
    const ApplyCase cases[] = {
        {"nothing stored", std::nullopt, std::nullopt,
         [](const ViewState& s) { EXPECT_EQ(s.view.grid, 10); EXPECT_EQ(s.view.look, Look::Solid); }},
        {"unreadable", "{oops", "5", [](const ViewState& s) { EXPECT_EQ(s.view.grid, 5); }},
        {"all fields",
         R"({"ortho":true,"floor":false,"lines":"edges","look":"textured","grid":1,"snap":false,"gizmo":"rotate","selected":"a",)"
         R"("camera":{"view":"top","pos":[0,500,0],"quat":[0,0,0,1],"target":[0,0,0],"zoom":2}})",
         std::nullopt,
         [](const ViewState& s) {
             // Every field is read here, and the camera is kept; it carries view, pos, quat,
             // target and zoom.
             EXPECT_TRUE(s.view.ortho);
             EXPECT_FALSE(s.view.floor);
             EXPECT_EQ(s.view.lines, Lines::Edges);
             EXPECT_EQ(s.view.look, Look::Textured);
             EXPECT_EQ(s.view.grid, 1);
             EXPECT_FALSE(s.snap);
             EXPECT_EQ(s.view.gizmo, Gizmo::Rotate);
             EXPECT_EQ(s.selected, "a");
             ASSERT_TRUE(s.camera);
             EXPECT_EQ(s.camera->view, "top");
             EXPECT_EQ(s.camera->pos, (V3{0, 500, 0}));
             EXPECT_EQ(s.camera->zoom, 2);
         }},
        // The view then frames the level instead.
        {"a camera of the wrong kind", R"({"camera":{"view":"top","pos":[0,500,0],"quat":[0,0,0,0],"target":[0,0,0]}})",
         std::nullopt, [](const ViewState& s) { EXPECT_FALSE(s.camera); }},
        {"a camera that is no object", R"({"camera":"top"})", std::nullopt,
         [](const ViewState& s) { EXPECT_FALSE(s.camera); }},
        {"bad values keep the current", R"({"ortho":1,"lines":"dots","grid":7,"gizmo":"spin","selected":"gone"})",
         "20",
         [](const ViewState& s) {
             // An ortho of the number 1 is not a boolean, and "dots" and "spin" are no known
             // names, so current's defaults stay: false, Primitives and Move. The stored grid 7
             // isn't taken; the separate grid text "20" is.
             EXPECT_FALSE(s.view.ortho);
             EXPECT_EQ(s.view.lines, Lines::Primitives);
             EXPECT_EQ(s.view.grid, 20);  // from vantle-editor-grid
             EXPECT_EQ(s.view.gizmo, Gizmo::Move);
             // "gone" matches no room in level, so no selection comes back.
             EXPECT_FALSE(s.selected);
         }},
        {"older flags", R"({"segments":true,"textures":true})", "3",
         [](const ViewState& s) {
             // The older booleans map onto the newer fields: segments true gives Cubes lines, and
             // textures true gives the Textured look.
             EXPECT_EQ(s.view.lines, Lines::Cubes);
             EXPECT_EQ(s.view.look, Look::Textured);
             // The grid text "3" isn't taken, so the current 10 stays.
             EXPECT_EQ(s.view.grid, 10);
         }},
        {"older flags off", R"({"segments":false,"textures":false})", std::nullopt,
         [](const ViewState& s) {
             // With both older flags false, the lines are Primitives and the look is Wire.
             EXPECT_EQ(s.view.lines, Lines::Primitives);
             EXPECT_EQ(s.view.look, Look::Wire);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case is given the same current and level, so each result shows what that row's
        // stored text and grid text did on their own.
        c.expect(applyViewState(c.stored, c.grid, current, level));
    }
}

TEST_F(SessionTest, ViewSettingsAreKeptPerLevel) {
    host.put("A.cubrik", documentText("A", 2, "aaa"));
    host.put("B.cubrik", documentText("B", 2, "bbb"));
    cubrik::view::CameraRecord record;
    record.pos = {10, 20, 30};
    record.zoom = 3;
    const std::optional<cubrik::view::CameraRecord> camera = record;
    std::optional<cubrik::view::CameraRecord> shown;
    // The fake view reports this camera when asked, and records whatever camera the session hands
    // back to show, so the test can see what is restored.
    view.camera = [&] { return camera; };
    view.show = [&](const std::optional<cubrik::view::CameraRecord>& c) { shown = c; };
    start();  // B, the newest
    ViewSettings v = editor.view();
    v.look = Look::Textured;
    v.grid = 5;
    editor.setView(v);
    editor.select("r1");
    // The grid is written to its own setting at once, while the per-level view text is written
    // later, by the clock.
    EXPECT_EQ(settings.get(KEY_GRID), "5");
    clock.advance(1000);  // stored every second when changed
    // The per-level key is KEY_VIEW_PREFIX followed by "bbb", the third argument given to
    // documentText for B.
    const std::string key = std::string(KEY_VIEW_PREFIX) + "bbb";
    ASSERT_TRUE(settings.get(key));
    const auto stored = *settings.get(key);
    // The stored text is checked by substring, so field order and spacing don't matter.
    EXPECT_NE(stored.find("\"look\":\"textured\""), std::string::npos);
    EXPECT_NE(stored.find("\"selected\":\"r1\""), std::string::npos);

    session->open("A.cubrik");
    // Checks come after clock.settle(), so the opened level's view is in place when they run.
    clock.settle();
    // A has nothing stored, so B's selection of r1 is not carried over.
    EXPECT_FALSE(editor.selection());
    EXPECT_EQ(shown, std::nullopt);  // no camera kept for A: the view frames the level
    session->open("B.cubrik");
    clock.settle();
    EXPECT_EQ(editor.view().look, Look::Textured);
    EXPECT_EQ(editor.selection(), "r1");
    // Back on B, the look, the selection and the camera reported while B was open all come back.
    EXPECT_EQ(shown, camera);
}

TEST_F(SessionTest, PanelsAreStored) {
    // The setting is written before make() builds the editor, so the stored "0" is what hides the
    // project rail at start.
    settings.set(KEY_PROJECT_RAIL, "0");
    make();
    EXPECT_FALSE(editor.projectRail());
    // Nothing was stored for the inspector, so it starts shown.
    EXPECT_TRUE(editor.inspector());
    editor.setInspector(false);
    // Each panel change is written at once, as "0" or "1".
    EXPECT_EQ(settings.get(KEY_INSPECTOR), "0");
    editor.setProjectRail(true);
    EXPECT_EQ(settings.get(KEY_PROJECT_RAIL), "1");
}

TEST(StoredPlace, ReadsOnlyWhatIsWellFormed) {
    MemorySettings s;
    // An empty store gives no place.
    EXPECT_FALSE(storedPlace(s, KEY_TOOL_RAIL));
    s.set(KEY_TOOL_RAIL, "[1,2]");
    // A two-number array isn't a place, so it is refused rather than partly read.
    EXPECT_FALSE(storedPlace(s, KEY_TOOL_RAIL));
    storePlace(s, KEY_TRIAD, {12, 30, true, false});
    // A place written by storePlace reads back field for field.
    EXPECT_EQ(storedPlace(s, KEY_TRIAD), (StoredPlace{12, 30, true, false}));
}

}  // namespace
}  // namespace cubrik::test
