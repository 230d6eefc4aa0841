// The allocator keeps movie-sized blocks out of its arenas, also after a
// larger block has been freed (which is what moves glibc's own threshold).
#include "platform/memory_allocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>

namespace {

constexpr std::size_t kPictureBytes = 4 * 1024 * 1024;  // about a 1080p bitmap

// Through a volatile pointer, so that the compiler cannot leave out a block
// that is allocated and freed unused.
void* volatile block = nullptr;

class MemoryAllocator : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "the sanitizer's allocator stands in for glibc's";
#endif
        returnLargeBlocksToTheSystem();
    }
};

TEST_F(MemoryAllocator, ABlockAfterALargerFreedOneHasAMappingOfItsOwn) {
    block = std::malloc(kPictureBytes);
    std::free(block);
    const std::size_t mappedBefore = mallinfo2().hblks;
    block = std::malloc(kPictureBytes / 4);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore + 1);
    std::free(block);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore);
}

TEST_F(MemoryAllocator, SmallBlocksStayInTheArena) {
    const std::size_t mappedBefore = mallinfo2().hblks;
    block = std::malloc(kOwnMappingBytes / 4);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore);
    std::free(block);
}

}  // namespace
