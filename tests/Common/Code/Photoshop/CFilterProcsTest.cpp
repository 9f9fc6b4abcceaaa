/*
 * Checks how AcquireFilterProcs turns a filter record into process-wide globals: single callbacks
 * are taken over as they are, while suites are cloned into blocks of their own that remember the
 * host's original. The record comes from a builder on top of the fixture's editor, and each new
 * acquisition replaces the previous globals. Clones are made to fail through the Carbon allocation
 * limit, which also shows the two error styles: CloneStructure returns a code, AcquireFilterProcs
 * throws one.
 */
#include "PhotoshopSuitesFixture.h"

#include "Common/Code/Photoshop/FilterProcs.h"
#include "Host/Engine/CDescriptor.h"
#include "Host/Suites/CFilterRecordBuilder.h"
#include "Platform/Carbon/MacMemory.h"
#include "Platform/Photoshop/PICodes.h"

#include <cstddef>
#include <cstring>

namespace
{

using namespace Common::Photoshop;

class FilterProcsTest : public PhotoshopSuitesFixture
{
protected:
    // The limit is taken back first, so that one set by a test does not reach later ones. The
    // copies are released before the base class takes down the suites they came from.
    void TearDown() override
    {
        CarbonSetAllocationLimit(0);
        ReleaseFilterProcs();
        PhotoshopSuitesFixture::TearDown();
    }

    Host::CDescriptor played;
    // Initialised with the address of played, so played has to stay declared above it.
    Host::CFilterRecordBuilder builder{engine, nullptr, &played, kPIDialogSilent};
};

// The copy is a block of its own whose procedures are those of the editor's suite (the callable
// form of a pointer is the pointer itself here).
template <class T> void ExpectCallableCopy(CAutoFilterProcsSet<T> const& set, T const* host, int count,
                                           std::size_t firstOffset)
{
    EXPECT_EQ(host, set.GetHostProcs());
    // A failed ASSERT leaves just this helper, not the calling test, so the suites after it are
    // still checked.
    ASSERT_NE(nullptr, set.GetProcs());
    EXPECT_NE(host, set.GetProcs());
    EXPECT_EQ(count, set.GetProcCount());
    // The offset of the first procedure is the size of the header before it, from which the
    // procedures can be walked as an array.
    EXPECT_EQ(static_cast<int32_t>(firstOffset), set.GetFirstProcOffset());
    EXPECT_EQ(0, std::memcmp(host, set.GetProcs(), sizeof(T)));
}

TEST_F(FilterProcsTest, AcquireCopiesEveryCallbackAndSuiteOfTheRecord)
{
    FilterRecord* const record = builder.Record();
    AcquireFilterProcs(record);

    EXPECT_EQ(record, sFilterRecord);
    EXPECT_EQ(record->abortProc, sTestAbort);
    EXPECT_EQ(record->progressProc, sProgress);
    EXPECT_EQ(record->hostProc, sHost);
    EXPECT_EQ(record->processEvent, sProcessEvent);
    EXPECT_EQ(record->displayPixels, sDisplayPixels);
    EXPECT_EQ(record->advanceState, sAdvanceState);
    EXPECT_EQ(record->getPropertyObsolete, sGetProperty);
    EXPECT_EQ(record->colorServices, sColorServices);

    // The number is how many procedures the suite holds, and offsetof names the first of them,
    // which differs from suite to suite.
    ExpectCallableCopy(sBufferProcs, record->bufferProcs, 5, offsetof(BufferProcs, allocateProc));
    ExpectCallableCopy(sResourceProcs, record->resourceProcs, 4, offsetof(ResourceProcs, countProc));
    ExpectCallableCopy(sHandleProcs, record->handleProcs, 8, offsetof(HandleProcs, newProc));
    ExpectCallableCopy(sImageServicesProcs, record->imageServicesProcs, 6,
                       offsetof(ImageServicesProcs, interpolate1DProc));
    ExpectCallableCopy(sPropertyProcs, record->propertyProcs, 2, offsetof(PropertyProcs, getPropertyProc));
    ExpectCallableCopy(sChannelPortProcs, record->channelPortProcs, 3, offsetof(ChannelPortProcs, readPixelsProc));

    // The parameters' copy points at the copies of its two suites.
    PIDescriptorParameters const* const parameters = sPIDescriptorParameters.GetParameters();
    ASSERT_NE(nullptr, parameters);
    EXPECT_EQ(record->descriptorParameters->descriptor, parameters->descriptor);
    ExpectCallableCopy(sPIDescriptorParameters.GetWriteProcs(), record->descriptorParameters->writeDescriptorProcs, 16,
                       offsetof(WriteDescriptorProcs, openWriteDescriptorProc));
    ExpectCallableCopy(sPIDescriptorParameters.GetReadProcs(), record->descriptorParameters->readDescriptorProcs, 18,
                       offsetof(ReadDescriptorProcs, openReadDescriptorProc));
    // If these still pointed at the host's suites, callers going through the parameters would
    // bypass the copies.
    EXPECT_EQ(sPIDescriptorParameters.GetWriteProcs().GetProcs(), parameters->writeDescriptorProcs);
    EXPECT_EQ(sPIDescriptorParameters.GetReadProcs().GetProcs(), parameters->readDescriptorProcs);

    // The copies work: a handle through the copied handle procs is the editor's.
    PIHandle const handle = sHandleProcs->newProc(8);
    // Finding the handle in the editor's own table shows that the copied pointer reaches the real
    // procedure; the handle is then disposed of through the same copy.
    EXPECT_TRUE(engine.Handles().Contains(handle));
    sHandleProcs->disposeProc(handle);
}

TEST_F(FilterProcsTest, NextCallReplacesTheCopiesAndASuiteTheRecordLacksHasNone)
{
    // Fills all the globals first, so that the null pointers below show old copies being dropped
    // and not just never made.
    AcquireFilterProcs(builder.Record());
    FilterRecord second = *builder.Record();
    second.resourceProcs = nullptr;
    second.descriptorParameters = nullptr;
    AcquireFilterProcs(&second);
    EXPECT_EQ(&second, sFilterRecord);
    EXPECT_EQ(nullptr, sResourceProcs.GetProcs());
    EXPECT_EQ(nullptr, sPIDescriptorParameters.GetParameters());
    ASSERT_NE(nullptr, sBufferProcs.GetProcs());
    // A suite that is still in the record is copied again, and its original is the same host block
    // as before.
    EXPECT_EQ(second.bufferProcs, sBufferProcs.GetHostProcs());
}

TEST_F(FilterProcsTest, CopyThatCannotBeAllocatedThrowsMinusOne)
{
    // A limit this small makes the cloning of a suite fail.
    CarbonSetAllocationLimit(1);
    try
    {
        AcquireFilterProcs(builder.Record());
        ADD_FAILURE() << "no exception";
    }
    catch (long code)
    {
        // Exception types are matched without numeric conversion, so the code has to be thrown as
        // a long; an int would pass this handler by.
        EXPECT_EQ(-1, code);
    }
}

TEST_F(FilterProcsTest, CloneStructureRefusesNullPointersWithoutAllocating)
{
    // The pointer holds its own address as a recognisable value that is not null, to show that a
    // null source leaves the output untouched.
    BufferProcs* copy = reinterpret_cast<BufferProcs*>(&copy);
    EXPECT_EQ(-50, CloneStructure<BufferProcs>(nullptr, &copy));
    EXPECT_EQ(reinterpret_cast<BufferProcs*>(&copy), copy);
    EXPECT_EQ(-50, CloneStructure<BufferProcs>(builder.Record()->bufferProcs, nullptr));

    CarbonSetAllocationLimit(1);
    // -108 is the Mac code for a full heap, -50 the one for a bad parameter. Unlike the refusal
    // above, a failed allocation sets the output to null.
    EXPECT_EQ(-108, CloneStructure<BufferProcs>(builder.Record()->bufferProcs, &copy));
    EXPECT_EQ(nullptr, copy);
}

} // namespace
