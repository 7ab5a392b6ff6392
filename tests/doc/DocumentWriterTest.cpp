/*
 * Checks writeDocument's exact text and that readDocument gives it back unchanged. The document
 * and its level are written with one-space indents, while each snapshot and the geometry go on one
 * compact line. Parts the document doesn't have are left out. Writing what was read must reproduce
 * the text byte for byte, including snapshots the reader keeps only as text and the bundled
 * example file.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Helpers.h"
#include "cubrik/doc/Document.h"

namespace cubrik {
namespace {

RoomRef room(Room r) { return std::make_shared<const Room>(std::move(r)); }

// A grate shaft open at the top and a turned eight-sided cylinder pillar, so the rooms write most
// optional fields.
BlockoutRef hall() {
    auto b = std::make_shared<Blockout>();
    b->id = "m1";
    b->name = "Hall";
    b->light = 0.75;
    Room shaft = test::box("s", "Shaft", -20, 0, 10, 20, 60, 20);
    shaft.sides = SideKind::Grate;
    shaft.open = {FaceId::YPlus};
    Room pillar = test::box("p", "Pillar", 0, 0, 0, 10, 20, 10);
    pillar.solid = true;
    pillar.rot = std::array<double, 3>{0, 45, 0};
    pillar.shape = Shape::Cylinder;
    pillar.sideCount = 8;
    b->rooms = {room(shaft), room(pillar)};
    return b;
}

Document fullDocument() {
    // The older snapshot is the hall without its pillar and has no preview, so the two snapshots
    // differ in rooms and fields. The geometry's 2e-9 must come out as 2e-09.
    Document doc;
    doc.level = hall();
    doc.segments = 3;
    doc.preview = "data:image/jpeg;base64,AAAA";
    auto older = std::make_shared<Blockout>(*hall());
    older->rooms.pop_back();
    doc.snapshots = std::make_shared<const Snapshots>(Snapshots{
        {"k2", "Pillar in", 1734180000000.5, hall(), "data:image/png;base64,QQ=="},
        {"k1", "First", 1734170000000, older, std::nullopt},
    });
    doc.geometry = std::make_shared<const Json>(
        Json::parse(R"({"key":"abc","rooms":[{"$r":0}],"segs":[{"lo":[0,0,0],"hi":[20,0.5,2e-9]}]})"));
    return doc;
}

TEST(DocumentWriter, ExactLayout) {
    // The key order shows here: format, version, segments, preview, level, snapshots, geometry. In
    // the level, id comes after rooms, and room keys such as solid, rot and shape appear only when
    // set.
    EXPECT_EQ(writeDocument(fullDocument()),
              R"({
 "format": "cubrik",
 "version": 1,
 "segments": 3,
 "preview": "data:image/jpeg;base64,AAAA",
 "level": {
  "name": "Hall",
  "light": 0.75,
  "rooms": [
   {
    "id": "s",
    "name": "Shaft",
    "x": -20,
    "y": 0,
    "z": 10,
    "w": 20,
    "h": 60,
    "d": 20,
    "theme": "rock",
    "sides": "grate",
    "open": [
     "y+"
    ]
   },
   {
    "id": "p",
    "name": "Pillar",
    "x": 0,
    "y": 0,
    "z": 0,
    "w": 10,
    "h": 20,
    "d": 10,
    "theme": "rock",
    "solid": true,
    "rot": [
     0,
     45,
     0
    ],
    "shape": "cylinder",
    "sideCount": 8
   }
  ],
  "id": "m1"
 },
 "snapshots": [
  {"id":"k2","name":"Pillar in","at":1734180000000.5,"level":{"name":"Hall","light":0.75,"rooms":[{"id":"s","name":"Shaft","x":-20,"y":0,"z":10,"w":20,"h":60,"d":20,"theme":"rock","sides":"grate","open":["y+"]},{"id":"p","name":"Pillar","x":0,"y":0,"z":0,"w":10,"h":20,"d":10,"theme":"rock","solid":true,"rot":[0,45,0],"shape":"cylinder","sideCount":8}],"id":"m1"},"preview":"data:image/png;base64,QQ=="},
  {"id":"k1","name":"First","at":1734170000000,"level":{"name":"Hall","light":0.75,"rooms":[{"id":"s","name":"Shaft","x":-20,"y":0,"z":10,"w":20,"h":60,"d":20,"theme":"rock","sides":"grate","open":["y+"]}],"id":"m1"}}
 ],
 "geometry": {"key":"abc","rooms":[{"$r":0}],"segs":[{"lo":[0,0,0],"hi":[20,0.5,2e-09]}]}
})");
}

TEST(DocumentWriter, LeavesOutWhatItIsNotGiven) {
    Document doc;
    auto b = std::make_shared<Blockout>();
    b->name = "Empty";
    doc.level = b;
    // With nothing but a named level, light is still written as 0.8 and rooms as an empty array.
    EXPECT_EQ(writeDocument(doc), "{\n \"format\": \"cubrik\",\n \"version\": 1,\n \"level\": {\n"
                                  "  \"name\": \"Empty\",\n  \"light\": 0.8,\n  \"rooms\": []\n }\n}");
    doc.geometry = std::make_shared<const Json>(Json::object());
    // An empty snapshot list writes no key, but an empty geometry object is written.
    doc.snapshots = std::make_shared<const Snapshots>();
    std::string text = writeDocument(doc);
    EXPECT_TRUE(text.ends_with("\"rooms\": []\n },\n \"geometry\": {}\n}")) << text;
}

// Rooms are compared by value, since reading builds new room objects.
void expectSameLevel(const Blockout& a, const Blockout& b) {
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.light, b.light);
    EXPECT_EQ(a.maxSegment, b.maxSegment);
    ASSERT_EQ(a.rooms.size(), b.rooms.size());
    for (std::size_t i = 0; i < a.rooms.size(); ++i) EXPECT_EQ(*a.rooms[i], *b.rooms[i]) << i;
}

TEST(DocumentWriter, ReadsBackToTheSameDocument) {
    Document doc = fullDocument();
    std::string text = writeDocument(doc);
    auto read = readDocument(text, test::countingIds());
    ASSERT_TRUE(read.ok()) << read.message();
    expectSameLevel(*read->level, *doc.level);
    EXPECT_EQ(read->segments, doc.segments);
    EXPECT_EQ(read->preview, doc.preview);
    ASSERT_EQ(read->snapshots->size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const Snapshot &a = (*read->snapshots)[i], &b = (*doc.snapshots)[i];
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.at, b.at);
        EXPECT_EQ(a.preview, b.preview);
        expectSameLevel(*a.level, *b.level);
    }
    ASSERT_TRUE(read->geometry);
    EXPECT_EQ(*read->geometry, *doc.geometry);
    // Writing what was read gives the same text again.
    EXPECT_EQ(writeDocument(*read), text);
}

TEST(DocumentWriter, KeepsSnapshotsItCantShowWhenWrittenAgain) {
    Document doc = fullDocument();
    // This snapshot is held as raw text with an id the reader won't show. It stays out of
    // snapshots, is kept aside, and is written back as it was.
    doc.keptSnapshots = std::make_shared<const std::vector<std::string>>(
        std::vector<std::string>{R"({"id":"way-too-long-for-an-id","name":"Odd","at":1})"});
    std::string text = writeDocument(doc);
    auto read = readDocument(text, test::countingIds());
    ASSERT_TRUE(read.ok()) << read.message();
    EXPECT_EQ(read->snapshots->size(), 2u);
    ASSERT_EQ(read->keptSnapshots->size(), 1u);
    EXPECT_EQ(writeDocument(*read), text);
}

std::string fileText(const std::string& path) {
    // Binary mode keeps the file's line endings, so the comparison is exact.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DocumentWriter, BundledExampleIsWrittenAsTheEditorWritesIt) {
    std::string text = fileText(CUBRIK_FIXTURES "/../../examples/hall.cubrik");
    ASSERT_FALSE(text.empty());
    auto read = readDocument(text, test::countingIds());
    ASSERT_TRUE(read.ok()) << read.message();
    // The file ends with a newline that writeDocument doesn't add.
    EXPECT_EQ(writeDocument(*read) + "\n", text);
}

}  // namespace
}  // namespace cubrik
