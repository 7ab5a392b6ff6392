/*
 * Tests of PackLoader: loads of one name that overlap share a single request to the source, and a
 * success is kept and answered at once afterwards. A failure reaches every waiter and is then
 * forgotten. HeldSource keeps each request's callback so the test chooses when and with what it is
 * answered. Answers records every result a caller receives, in order.
 */
#include "cubrik/fly/PackLoader.h"

#include <gtest/gtest.h>

#include <optional>

#include "TestPack.h"

namespace cubrik {
namespace {

using namespace test;

// A source that keeps each request until the test answers it.
struct HeldSource {
    // One call to the source: the version and name asked for, and the callback that finishes it.
    struct Request {
        int version;
        std::string name;
        std::function<void(Result<PackBytes>)> done;
    };
    std::vector<Request> requests;
    PackSource source() {
        // Never answers by itself; the test calls done on the stored request.
        return [this](int version, const std::string& name, std::function<void(Result<PackBytes>)> done) {
            requests.push_back({version, name, std::move(done)});
        };
    }
};

struct Answers {
    std::vector<Result<SharedPack>> got;
    PackAnswer answer() {
        return [this](Result<SharedPack> r) { got.push_back(std::move(r)); };
    }
};

// Two textures, enough to be a valid pack; packed plain it is 17180 bytes.
PackBytes smallPack() {
    PackPlan s;
    s.textures = 2;
    return makeTestPack(s);
}

TEST(PackLoader, ConcurrentLoadsOfOneNameShareOneRequest) {
    HeldSource src;
    PackLoader loader(src.source());
    Answers a, b;
    loader.load("d1", a.answer());
    loader.load("d1", b.answer());
    ASSERT_EQ(src.requests.size(), 1u);
    // The loader asks the source with version 3 for this name.
    EXPECT_EQ(src.requests[0].version, 3);
    EXPECT_EQ(src.requests[0].name, "d1");
    // Nothing is answered until the source's callback runs.
    EXPECT_TRUE(a.got.empty());
    // The source may hand back gzip; the loader reads it the same as plain bytes.
    src.requests[0].done(gzipped(smallPack()));
    ASSERT_EQ(a.got.size(), 1u);
    ASSERT_EQ(b.got.size(), 1u);
    ASSERT_TRUE(a.got[0].ok());
    // Both callers get the same shared result.
    EXPECT_EQ(*a.got[0], *b.got[0]);
    EXPECT_EQ((*a.got[0])->textures, 2);

    // Once loaded, the pack is answered at once without asking again.
    Answers c;
    loader.load("d1", c.answer());
    EXPECT_EQ(src.requests.size(), 1u);
    ASSERT_EQ(c.got.size(), 1u);
    EXPECT_EQ(*c.got[0], *a.got[0]);
    // Another name is another request.
    loader.load("d2-ice", c.answer());
    // Answers are not checked here; the point is that a different name is not served from the
    // first one's cache.
    EXPECT_EQ(src.requests.size(), 2u);
}

TEST(PackLoader, AFailedLoadReachesEveryWaiterAndIsForgotten) {
    PackBytes cutPack = smallPack();
    // 9000 bytes is exactly the two-texture header, with no pictures after it.
    cutPack.resize(9000);
    const struct {
        const char* what;
        Result<PackBytes> answer;
        std::string message;
    } cases[] = {
        {"the source's failure", Error{"The game's textures aren't there."}, "The game's textures aren't there."},
        {"bytes that are no pack", PackBytes{'n', 'o', 'p', 'e', 0, 0, 0, 0, 0, 0, 0, 0}, PACK_UNKNOWN},
        {"a cut pack", cutPack, PACK_INCOMPLETE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeldSource src;
        PackLoader loader(src.source());
        Answers a, b;
        loader.load("d1", a.answer());
        loader.load("d1", b.answer());
        // One answer from the source goes to both waiting callers, each with the same message.
        src.requests[0].done(c.answer);
        ASSERT_EQ(a.got.size(), 1u);
        ASSERT_EQ(b.got.size(), 1u);
        EXPECT_EQ(a.got[0].ok() ? "" : a.got[0].message(), c.message);
        EXPECT_EQ(b.got[0].ok() ? "" : b.got[0].message(), c.message);
        // The next load asks the source again, and can succeed.
        Answers d;
        loader.load("d1", d.answer());
        ASSERT_EQ(src.requests.size(), 2u);
        // A plain, uncompressed pack is accepted as the retry's answer.
        src.requests[1].done(smallPack());
        ASSERT_EQ(d.got.size(), 1u);
        EXPECT_TRUE(d.got[0].ok());
    }
}

TEST(PackLoader, ASourceThatAnswersAtOnceOrTwice) {
    int asked = 0;
    // A source that calls done while the request is still being made, and then calls it again.
    PackLoader loader([&](int, const std::string&, std::function<void(Result<PackBytes>)> done) {
        ++asked;
        done(smallPack());
        done(Error{"late"});  // a second answer is ignored
    });
    Answers a;
    loader.load("d1", a.answer());
    // Served from what the first load kept, so the source is asked only once.
    loader.load("d1", a.answer());
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(a.got.size(), 2u);
    EXPECT_TRUE(a.got[0].ok() && a.got[1].ok());
}

TEST(PackLoader, WithoutASourceLoadsFailAndASourceSetLaterIsUsed) {
    // With no source, a load fails at once with PACK_NO_SOURCE instead of waiting.
    PackLoader loader;
    Answers a;
    loader.load("d1", a.answer());
    ASSERT_EQ(a.got.size(), 1u);
    EXPECT_EQ(a.got[0].message(), PACK_NO_SOURCE);
    HeldSource src;
    loader.setSource(src.source());
    loader.load("d1", a.answer());
    EXPECT_EQ(src.requests.size(), 1u);
}

// The callback handed to the source must still work after the loader is destroyed, and it must
// still deliver to the callers that were waiting.
TEST(PackLoader, AnAnswerAfterTheLoaderIsGoneStillReachesItsCallers) {
    HeldSource src;
    Answers a;
    {
        PackLoader loader(src.source());
        loader.load("d1", a.answer());
    }
    src.requests[0].done(smallPack());
    ASSERT_EQ(a.got.size(), 1u);
    EXPECT_TRUE(a.got[0].ok());
}

}  // namespace
}  // namespace cubrik
