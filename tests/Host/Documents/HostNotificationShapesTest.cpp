/*
 * Builds a descriptor from each entry of the shape table and checks that the entry recognizes it
 * again, then alters single keys to see the match fail. Event codes and string-ID keys are
 * resolved through one CStringIdTable per test, so the ids being compared come from the same
 * table. The second test also checks which name Classify settles on when several shapes share an
 * event.
 */
#include "Host/Documents/CNotificationShapes.h"
#include "Platform/Photoshop/PICodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{

using Host::CNotificationShapes;

TEST(HostNotificationShapesTest, EveryShapeKnowsItsOwnExamples)
{
    Host::CStringIdTable ids;
    std::set<std::string> names;
    for (CNotificationShapes::Shape const& shape : CNotificationShapes::All())
    {
        EXPECT_TRUE(names.insert(shape.name).second) << "twice: " << shape.name;
        PIFourCC const event = CNotificationShapes::Code(shape.event, ids);
        // A shape must match both of its examples, so it may not insist on a key that the
        // requiredOnly one leaves out.
        for (bool requiredOnly : {false, true})
        {
            Host::CDescriptor const example = CNotificationShapes::Example(shape, ids, requiredOnly);
            EXPECT_TRUE(CNotificationShapes::Matches(shape, event, example, ids)) << shape.name;
            // A non-empty name is enough here, because another shape of the same event may be the
            // one that Classify picks.
            EXPECT_FALSE(CNotificationShapes::Classify(event, example, ids).empty()) << shape.name;
        }
        // Compares addresses: Find has to return the entry of All() itself, not a copy.
        EXPECT_EQ(CNotificationShapes::Find(shape.name), &shape);
    }
    EXPECT_EQ(CNotificationShapes::Find("no such shape"), nullptr);
}

TEST(HostNotificationShapesTest, KeysOfAnotherTypeOrOutsideTheShapeDoNotMatch)
{
    Host::CStringIdTable ids;
    CNotificationShapes::Shape const& rotate = *CNotificationShapes::Find("rotate canvas");
    Host::CDescriptor descriptor = CNotificationShapes::Example(rotate, ids);
    ASSERT_TRUE(CNotificationShapes::Matches(rotate, 'Rtte', descriptor, ids));
    EXPECT_FALSE(CNotificationShapes::Matches(rotate, 'Flip', descriptor, ids));

    Host::CDescriptor wrongUnit = descriptor;
    // The key is still there with a unit float, but pixels under the angle key are enough to
    // refuse it.
    wrongUnit.Put('Angl', Host::CValue::UnitFloat('#Pxl', 90));
    EXPECT_FALSE(CNotificationShapes::Matches(rotate, 'Rtte', wrongUnit, ids));
    Host::CDescriptor extra = descriptor;
    extra.Put('Zzzz', Host::CValue::Integer(1));
    EXPECT_FALSE(CNotificationShapes::Matches(rotate, 'Rtte', extra, ids));
    Host::CDescriptor missing = descriptor;
    missing.Erase('Angl');
    EXPECT_FALSE(CNotificationShapes::Matches(rotate, 'Rtte', missing, ids));

    // Shapes of one event are told apart by their keys.
    Host::CDescriptor copy = CNotificationShapes::Example(*CNotificationShapes::Find("save a copy"), ids);
    EXPECT_EQ(CNotificationShapes::Classify('save', copy, ids), "save a copy");
    // Without 'Cpy ' the same keys mean "save as"; with no keys at all the event is a plain
    // "save".
    copy.Erase('Cpy ');
    EXPECT_EQ(CNotificationShapes::Classify('save', copy, ids), "save as");
    EXPECT_EQ(CNotificationShapes::Classify('save', Host::CDescriptor{}, ids), "save");
    // String-ID events and keys go through the editor's table.
    Host::CDescriptor trim;
    trim.Put(ids.Add("trimBasedOn"), Host::CValue::Enumerated(ids.Add("trimBasedOn"), 'Trns'));
    EXPECT_EQ(CNotificationShapes::Classify(ids.Add("trim"), trim, ids), "trim");
}

} // namespace
