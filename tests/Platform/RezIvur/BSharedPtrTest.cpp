/*
 * Checks that copies of a BSharedPtr share one count, that the object dies with the last of them,
 * and that going through an empty one throws.
 */
#include "Platform/RezIvur/BSharedPtr.h"

#include <gtest/gtest.h>

using RezIvur::BSharedPtr;

namespace
{
struct Counted
{
    // The counter must outlive the object, because the destructor writes to it.
    explicit Counted(int* alive) : m_alive(alive) { ++*m_alive; }
    ~Counted() { --*m_alive; }
    int* m_alive;
};
} // namespace

TEST(BSharedPtr, LastHolderDeletes)
{
    int alive = 0;
    {
        BSharedPtr<Counted> a(new Counted(&alive));
        {
            BSharedPtr<Counted> b = a;
            EXPECT_EQ(a.use_count(), 2);
        }
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(BSharedPtr, EmptyPointerIsNeverDereferenced)
{
    BSharedPtr<Counted> empty;
    EXPECT_TRUE(empty.IsNull());
    EXPECT_FALSE(empty);
    EXPECT_THROW((void)empty->m_alive, std::logic_error);
}
