/*
 * Checks the reference counting shared by CRefObject and CRefPtr: holders raise the count and
 * lower it when they let go, and the object's mode decides whether the last release deletes it. A
 * small tracked class counts its own destructions so that the tests can see when that happens.
 */
#include "Common/Code/General/CRefPtr.h"

#include <gtest/gtest.h>
#include "tests/Common/Code/General/CStringTestPrinter.h"

using Common::CRefObject;
using Common::CRefPtr;

namespace
{
class Tracked : public CRefObject
{
public:
    Tracked(Common::ERefCountMode mode, int& deletions) : CRefObject(mode), m_deletions(deletions) {}
    ~Tracked() override { ++m_deletions; }

private:
    // A reference to the test's counter, so it can still be read after the object is gone.
    int& m_deletions;
};
} // namespace

TEST(CRefPtr, UnusedObjectIsDeletedByItsLastHolder)
{
    int deletions = 0;
    auto* object = new Tracked(Common::eRefCountDeleteWhenUnused, deletions);
    EXPECT_EQ(object->GetRefCount(), 0);
    {
        CRefPtr first(object);
        {
            CRefPtr second(first);
            EXPECT_EQ(object->GetRefCount(), 2);
        }
        EXPECT_EQ(deletions, 0);
        EXPECT_EQ(object->GetRefCount(), 1);
    }
    EXPECT_EQ(deletions, 1);
}

TEST(CRefPtr, SelfHeldObjectIsNeverDeletedByItsHolders)
{
    int deletions = 0;
    auto* object = new Tracked(Common::eRefCountSelfHeld, deletions);
    // The count starts at 1 for the object itself, so the holders bring it back to 1 and not to 0.
    // The test has to delete the object.
    EXPECT_EQ(object->GetRefCount(), 1);
    {
        CRefPtr a(object);
        CRefPtr b(object);
        a.Detach();
        b.Detach();
    }
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(object->GetRefCount(), 1);
    delete object;
    EXPECT_EQ(deletions, 1);
}

TEST(CRefPtr, ResetAssignmentAndMoves)
{
    int deletions = 0;
    auto* first = new Tracked(Common::eRefCountDeleteWhenUnused, deletions);
    auto* second = new Tracked(Common::eRefCountDeleteWhenUnused, deletions);
    CRefPtr holder(first);
    // Releasing the old object before taking the new one would drop the count to 0 and delete the
    // very object being set.
    holder.Reset(first);
    EXPECT_EQ(first->GetRefCount(), 1);

    CRefPtr other(second);
    // The holder was the last one of the first object, which is deleted here.
    holder = other;
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(second->GetRefCount(), 2);
    holder = holder;
    EXPECT_EQ(second->GetRefCount(), 2);

    CRefPtr moved(std::move(other));
    // The move hands over the reference, leaving the source empty and the count at 2.
    EXPECT_FALSE(other);
    EXPECT_EQ(second->GetRefCount(), 2);
    EXPECT_EQ(moved.GetAs<Tracked>(), second);
    holder.Reset(nullptr);
    moved.Reset(nullptr);
    EXPECT_EQ(deletions, 2);
}

TEST(CRefPtr, CopiedObjectStartsItsOwnCount)
{
    int deletions = 0;
    Tracked original(Common::eRefCountDeleteWhenUnused, deletions);
    original.IncrementRefCount();
    auto* copy = new Tracked(original);
    EXPECT_EQ(copy->GetRefCountMode(), Common::eRefCountDeleteWhenUnused);
    // The copy does not take over the original's count of 1; otherwise the holder below would
    // lower it from 2 to 1 and the copy would not be deleted.
    EXPECT_EQ(copy->GetRefCount(), 0);
    {
        CRefPtr holder(copy);
    }
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(original.IsValid());
}
