// The native player as the transport's player, on the test back end: what it
// does without a player, the precision of its seeks and the fast seek's
// correction to the very start, the rewind at its end, and play refused for
// an item without tracks.
#include "controller/ui/playback_backend_native.h"
#include "platform/named_mutex.h"
#include "tests/native/fake_native_media.h"

#include <gtest/gtest.h>

namespace {

struct NativeBackendFixture {
    explicit NativeBackendFixture(FakeNativeScript script = {}) {
        auto made = std::make_shared<FakeNativeMedia>(QUrl::fromLocalFile(QStringLiteral("/movies/a.mp4")), script);
        media = made.get();
        player = made;
    }
    NamedMutex movieMutex{"movie", lock_rank::movie};
    std::shared_ptr<NativeMedia> player;
    FakeNativeMedia* media = nullptr;
    NativePlaybackBackend backend{player, movieMutex};
};

TEST(NativeBackend, WithoutAPlayerEveryCallIsHarmless) {
    NativeBackendFixture f;
    f.player.reset();  // the clean-up released it
    EXPECT_FALSE(f.backend.isMovieLoaded());
    EXPECT_FALSE(f.backend.canPlay());
    f.backend.setRate(1.0);
    f.backend.seek(10.0, SeekPrecision::exact);
    f.backend.setVolume(0.5f);
    EXPECT_FALSE(f.backend.rewindIfAtEnd(60.0, true));
    EXPECT_EQ(f.backend.rate(), 0.0);
    EXPECT_EQ(f.backend.position(), 0.0);
    EXPECT_EQ(f.backend.duration(), 0.0);
}

// The player slot is read at every call: a later load's player is the one used.
TEST(NativeBackend, FollowsThePlayerOfTheCurrentLoad) {
    NativeBackendFixture f;
    FakeNativeScript longer;
    longer.duration = 90.0;
    f.player = std::make_shared<FakeNativeMedia>(QUrl::fromLocalFile(QStringLiteral("/movies/b.mp4")), longer);
    EXPECT_DOUBLE_EQ(f.backend.duration(), 90.0);
}

TEST(NativeBackend, SeekPrecisionAndTheCorrectionToTheStart) {
    const struct {
        double target;
        SeekPrecision precision;
        double landShortOfZeroBy;
        std::vector<bool> exactness;  // of the seeks the player got
        double position;
    } rows[] = {
        {12.0, SeekPrecision::exact, 0.0, {true}, 12.0},
        {12.0, SeekPrecision::fast, 0.0, {false}, 12.0},
        {0.0, SeekPrecision::fast, 0.0, {false}, 0.0},              // landed on the start: no second seek
        {0.0, SeekPrecision::fast, 0.48, {false, true}, 0.0},       // a key frame after the start
        {0.0, SeekPrecision::exact, 0.48, {true}, 0.0},
    };
    for (const auto& row : rows) {
        NativeBackendFixture f;
        f.media->landShortOfZeroBy = row.landShortOfZeroBy;
        f.backend.seek(row.target, row.precision);
        std::vector<bool> exactness;
        for (const auto& seek : f.media->seeks) exactness.push_back(seek.exact);
        EXPECT_EQ(exactness, row.exactness) << row.target << " short by " << row.landShortOfZeroBy;
        EXPECT_DOUBLE_EQ(f.backend.position(), row.position) << row.target;
    }
}

TEST(NativeBackend, PlayAtTheEndStartsOverElsewhereStaysPut) {
    NativeBackendFixture f;
    f.media->position_ = 30.0;
    EXPECT_FALSE(f.backend.rewindIfAtEnd(60.0, false));
    EXPECT_TRUE(f.media->seeks.empty());
    f.media->position_ = 60.0;
    EXPECT_TRUE(f.backend.rewindIfAtEnd(60.0, false));
    ASSERT_EQ(f.media->seeks.size(), 1u);
    EXPECT_TRUE(f.media->seeks[0].exact);
    EXPECT_DOUBLE_EQ(f.backend.position(), 0.0);
}

// The player has paused itself at its end; pausing it again must not move it.
TEST(NativeBackend, StoppingAtTheEndLeavesThePlayerWhereItIs) {
    NativeBackendFixture f;
    f.media->position_ = 60.0;
    f.media->rate_ = 0.0;
    f.backend.stopAtEnd();
    EXPECT_TRUE(f.media->seeks.empty());
    EXPECT_DOUBLE_EQ(f.backend.position(), 60.0);
    EXPECT_TRUE(f.backend.pausesItselfAtEnd());
}

TEST(NativeBackend, AnItemWithoutTracksCannotPlay) {
    FakeNativeScript empty;
    empty.tracks.clear();
    NativeBackendFixture f(empty);
    EXPECT_TRUE(f.backend.isMovieLoaded());
    EXPECT_FALSE(f.backend.canPlay());
}

}  // namespace
