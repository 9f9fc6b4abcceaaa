/*
 * Checks that a CSingleton holder builds its object on first use, hands out the same pointer until
 * Destroy, and can build a new one afterwards.
 */
#include "Common/Code/General/CSingleton.h"

#include <gtest/gtest.h>
#include "tests/Common/Code/General/CStringTestPrinter.h"

namespace
{
class Service : public Common::CSingleton<Service>
{
public:
    Service() { ++s_constructed; }
    ~Service() override { ++s_destroyed; }
    // The counters are static and outlive each instance, so absolute counts hold only while no
    // other test here creates a Service.
    static inline int s_constructed = 0;
    static inline int s_destroyed = 0;
};

struct Plain
{
    int value = 42;
};
} // namespace

TEST(CSingleton, CreatedOnceUntilDestroyed)
{
    ASSERT_EQ(Service::s_this, nullptr);
    Service* const first = Service::Create();
    EXPECT_EQ(Service::Create(), first);
    EXPECT_EQ(Service::Get(), first);
    EXPECT_EQ(Service::s_this, first);
    EXPECT_EQ(Service::s_constructed, 1);

    Service::Destroy();
    EXPECT_EQ(Service::s_this, nullptr);
    EXPECT_EQ(Service::s_destroyed, 1);
    EXPECT_FALSE(Service::Exists());

    Service::Get();
    EXPECT_EQ(Service::s_constructed, 2);
    Service::Destroy();
}

TEST(CSingleton, HoldsClassesThatDoNotDeriveFromIt)
{
    using Holder = Common::CSingleton<Plain>;
    EXPECT_EQ(Holder::Get()->value, 42);
    Holder::Destroy();
    // A second Destroy with nothing held must be harmless and leave the pointer null.
    Holder::Destroy();
    EXPECT_EQ(Holder::s_this, nullptr);
}
