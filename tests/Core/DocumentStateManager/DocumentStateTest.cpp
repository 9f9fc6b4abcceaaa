/*
 * Checks the value semantics of CDocumentState, a set of optional entries for selection, geometry,
 * colour, georeference and a deleted flag. Setters take a pointer, store a value of their own and
 * report whether anything changed. Copies share the stored entries until one side sets a new
 * value, so the tests compare both the addresses and the contents of what the getters return.
 */
#include "Common/Code/General/CException.h"
#include "Core/DocumentStateManager/CDocumentState.h"
#include "Core/DocumentStateManager/CSelectionStateData.h"
#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BMathTransform.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using Common::Photoshop::CDocumentColorInfo;
using Common::Photoshop::CDocumentGeometry;
using ORV::Core::DocumentStateManager::CDocumentState;
using ORV::Core::Geo::CGeoreferenceInfo;

CGeoreferenceInfo Affine(double c)
{
    RezIvur::BGeoReference record;
    // The arguments run row by row, so c is the constant added to x: two calls with different c
    // give georeferences that differ in nothing but their x offset.
    std::unique_ptr<RezIvur::BMathTransform> const transform(
        RezIvur::BMathTransform::CreateAffine(2, 0, c, 0, -2, 5000));
    record.SetMathTransform(*transform);
    return CGeoreferenceInfo(record);
}

TEST(DocumentStateTest, ASetterReportsAChangeAndANullValueAlwaysChanges)
{
    CDocumentState state;
    EXPECT_EQ(state.GetSelection(), nullptr);
    QRect const rect(1, 2, 30, 40);
    EXPECT_TRUE(state.SetSelection(&rect));
    EXPECT_FALSE(state.SetSelection(&rect)) << "the same value again";
    // This copy keeps the first selection object alive. Without it the freed address could be used
    // again, and the pointer comparison with held could fail by chance.
    CDocumentState const sharing(state);
    QRect const* const held = state.GetSelection();
    EXPECT_TRUE(state.SetSelection(nullptr));
    EXPECT_TRUE(state.SetSelection(nullptr)) << "a null value is never equal";
    ASSERT_NE(state.GetSelection(), nullptr);
    EXPECT_NE(state.GetSelection(), held) << "a new object each time";
    // A null argument does not remove the entry: the getter returns a default value afterwards,
    // not a null pointer.
    EXPECT_EQ(*state.GetSelection(), QRect(0, 0, 0, 0));
    EXPECT_TRUE(state.GetSelection()->isNull());

    CDocumentGeometry const geometry(100, 50, 72);
    EXPECT_TRUE(state.SetGeometry(&geometry));
    EXPECT_TRUE(state.SetGeometry(nullptr));
    EXPECT_EQ(*state.GetGeometry(), CDocumentGeometry());
    EXPECT_TRUE(state.SetColorInfo(nullptr));
    EXPECT_EQ(*state.GetColorInfo(), CDocumentColorInfo());
    EXPECT_FALSE(state.IsValid()) << "no georeference entry";
    EXPECT_TRUE(state.SetGeoreference(nullptr));
    EXPECT_TRUE(state.IsValid()) << "an entry, whatever the georeference's own validity";
    EXPECT_FALSE(state.GetGeoreference()->IsValid());
}

TEST(DocumentStateTest, SharedDataIsNeverChangedInPlace)
{
    CDocumentState before;
    CGeoreferenceInfo const old = Affine(1000);
    before.SetGeoreference(&old);
    CDocumentState after(before);
    EXPECT_EQ(after.GetGeoreference(), before.GetGeoreference()) << "a copy shares the data";
    CGeoreferenceInfo const moved = Affine(3000);
    // The setter replaces the entry in this state alone, so before still reads the offset 1000
    // while after reads 3000.
    EXPECT_TRUE(after.SetGeoreference(&moved));
    EXPECT_EQ(*before.GetGeoreference(), old);
    EXPECT_EQ(*after.GetGeoreference(), moved);
}

TEST(DocumentStateTest, AssignmentTakesTheSourcesEntriesAndKeepsTheTargetsOwn)
{
    CDocumentState source;
    CDocumentGeometry const geometry(100, 50, 72);
    source.SetGeometry(&geometry);
    source.SetDeleted(true);
    CDocumentState target;
    QRect const rect(1, 1, 5, 5);
    target.SetSelection(&rect);
    CDocumentGeometry const other(10, 10, 300);
    target.SetGeometry(&other);
    // Assignment merges entry by entry: the geometry goes from 10 x 10 to 100 x 50, and the
    // selection stays because the source has none.
    target = source;
    EXPECT_EQ(*target.GetGeometry(), geometry);
    ASSERT_NE(target.GetSelection(), nullptr);
    EXPECT_EQ(*target.GetSelection(), rect);
    EXPECT_TRUE(target.IsDeleted());
}

TEST(DocumentStateTest, AnUnknownKindOfDataIsRefused)
{
    CDocumentState state;
    // The cast makes a value outside the known kinds, which must end in an exception and not in an
    // empty entry.
    EXPECT_THROW(state.InsertNewDocumentStateData(
                     static_cast<ORV::Core::DocumentStateManager::EDocumentStateDataType>(4)),
                 Common::CException);
    ORV::Core::DocumentStateManager::CSelectionStateData data;
    EXPECT_TRUE(static_cast<QRect const*>(data.GetData())->isNull());
    // Comparing with null gives unequal even for a default selection, in line with a null setter
    // call reporting a change each time.
    EXPECT_FALSE(data.IsEqual(nullptr));
}

} // namespace
