/*
 * Calls the descriptor, reference and string suites as a plug-in does and compares the outcome
 * with the engine's own model. A value usually goes in through a suite function and is looked at
 * through FindDescriptor or FindReference, or a model goes in through NewDescriptor and is read
 * through the suite, so both sides must agree on one handle. What the getters hand out belongs to
 * the caller, and two of the tests count the handles left at the end. Error codes are checked
 * along with the values, because callers tell a missing key from a wrong type by them.
 */
#include "HostEngineFixture.h"

#include "Host/Engine/CDescriptorCodec.h"
#include "Host/Engine/CList.h"
#include "Host/Engine/CReference.h"
#include "Platform/Photoshop/PICodes.h"

#include <cstring>
#include <functional>
#include <string>

namespace
{

using Host::CDescriptor;
using Host::CReference;
using Host::CValue;

class HostDescriptorModelTest : public HostEngineFixture
{
protected:
    // ASSERT_EQ cannot be used in a function that returns a value, so a failed Make is recorded as
    // a failure and the null handle is returned.
    _ADsc* Make()
    {
        _ADsc* d = nullptr;
        EXPECT_EQ(descriptors->Make(&d), 0);
        return d;
    }
};

// One row of the table below: put writes a value under 'k' through the suite, and expected is the
// same value built directly in the model. The name just labels a failure.
struct ValueCase
{
    char const* name;
    // Takes the engine as well, for rows that first need a handle to an object, reference, list or
    // alias.
    std::function<PIResult(PIActionDescriptorSuite2 const*, _ADsc*, Host::CHostEngine&)> put;
    CValue expected;
};

TEST_F(HostDescriptorModelTest, EveryValueTypeIsKeptWithItsTypeAndValue)
{
    CDescriptor inner;
    inner.Put('Left', CValue::UnitFloat('#Pxl', 3));
    CReference layer;
    layer.Append(CReference::Part::Index('Lyr ', 2));
    Host::CList list;
    list.Append(CValue::Reference(layer));

    // The rows with [&] refer to inner, layer and list, which live until the end of the test.
    // Global classes and objects have rows of their own because their type must stay apart from
    // the plain one, although the contents are alike.
    ValueCase const cases[] = {
        {"long", [](auto s, auto d, auto&) { return s->PutInteger(d, 'k', -7); }, CValue::Integer(-7)},
        {"doub", [](auto s, auto d, auto&) { return s->PutFloat(d, 'k', 0.1); }, CValue::Float(0.1)},
        {"pixels", [](auto s, auto d, auto&) { return s->PutUnitFloat(d, 'k', '#Pxl', 12.5); }, CValue::UnitFloat('#Pxl', 12.5)},
        {"percent", [](auto s, auto d, auto&) { return s->PutUnitFloat(d, 'k', '#Prc', 50); }, CValue::UnitFloat('#Prc', 50)},
        {"distance", [](auto s, auto d, auto&) { return s->PutUnitFloat(d, 'k', '#Rlt', 72); }, CValue::UnitFloat('#Rlt', 72)},
        {"density", [](auto s, auto d, auto&) { return s->PutUnitFloat(d, 'k', '#Rsl', 300); }, CValue::UnitFloat('#Rsl', 300)},
        {"angle", [](auto s, auto d, auto&) { return s->PutUnitFloat(d, 'k', '#Ang', -90); }, CValue::UnitFloat('#Ang', -90)},
        {"bool", [](auto s, auto d, auto&) { return s->PutBoolean(d, 'k', 1); }, CValue::Boolean(true)},
        {"TEXT", [](auto s, auto d, auto&) { return s->PutString(d, 'k', "caf\xc3\xa9"); }, CValue::Text("caf\xc3\xa9")},
        {"enum", [](auto s, auto d, auto&) { return s->PutEnumerated(d, 'k', 'Ordn', 'Trgt'); }, CValue::Enumerated('Ordn', 'Trgt')},
        {"type", [](auto s, auto d, auto&) { return s->PutClass(d, 'k', 'Lyr '); }, CValue::Class('Lyr ')},
        {"GlbC", [](auto s, auto d, auto&) { return s->PutGlobalClass(d, 'k', 'Dcmn'); }, CValue::GlobalClass('Dcmn')},
        {"Objc", [&](auto s, auto d, auto& e) { return s->PutObject(d, 'k', 'Rctn', e.NewDescriptor(inner)); }, CValue::Object('Rctn', inner)},
        {"GlbO", [&](auto s, auto d, auto& e) { return s->PutGlobalObject(d, 'k', 'Rctn', e.NewDescriptor(inner)); }, CValue::GlobalObject('Rctn', inner)},
        {"obj ", [&](auto s, auto d, auto& e) { return s->PutReference(d, 'k', e.NewReference(layer)); }, CValue::Reference(layer)},
        {"VlLs", [&](auto s, auto d, auto& e) { return s->PutList(d, 'k', e.NewList(list)); }, CValue::List(list)},
        {"alis", [](auto s, auto d, auto& e) { return s->PutAlias(d, 'k', e.Handles().NewAlias("/tmp/a.tif")); }, CValue::Alias("/tmp/a.tif")},
        {"Pth ", [](auto s, auto d, auto& e) { return s->PutPath(d, 'k', e.Handles().NewAlias("/tmp/b")); }, CValue::Path("/tmp/b")},
    };
    for (ValueCase const& c : cases)
    {
        // A fresh descriptor per row, so that 'k' cannot hold the value of the row before.
        _ADsc* d = Make();
        ASSERT_EQ(c.put(descriptors, d, engine), 0) << c.name;
        PIFourCC type = 0;
        ASSERT_EQ(descriptors->GetType(d, 'k', &type), 0) << c.name;
        EXPECT_EQ(type, c.expected.Type()) << c.name;
        // Looks at the model itself, so the suite's getters cannot hide a value that was stored
        // wrongly.
        EXPECT_EQ(*engine.FindDescriptor(d)->Find('k'), c.expected) << c.name << ": " << engine.FindDescriptor(d)->ToText();
    }
}

TEST_F(HostDescriptorModelTest, ObjectClassAndAliasReadsAnswerForBothTheirTypes)
{
    CDescriptor model;
    model.Put('obj1', CValue::Object('Rctn', CDescriptor{}));
    model.Put('obj2', CValue::GlobalObject('Rctn', CDescriptor{}));
    model.Put('cls1', CValue::Class('Lyr '));
    model.Put('cls2', CValue::GlobalClass('Lyr '));
    model.Put('pth ', CValue::Path("/x"));
    _ADsc* d = engine.NewDescriptor(model);

    PIFourCC cls = 0;
    _ADsc* object = nullptr;
    // GetGlobalObject reads a plain object as well as a global one, but GetObject refuses the
    // global one. The leniency goes one way.
    EXPECT_EQ(descriptors->GetGlobalObject(d, 'obj1', &cls, &object), 0);
    EXPECT_EQ(descriptors->GetGlobalObject(d, 'obj2', &cls, &object), 0);
    EXPECT_EQ(descriptors->GetObject(d, 'obj2', &cls, &object), kPIWrongType);
    // For classes the plain getter is the lenient one: it reads a global class too.
    EXPECT_EQ(descriptors->GetClass(d, 'cls2', &cls), 0);
    EXPECT_EQ(cls, PIFourCC('Lyr '));
    PIHandle alias = nullptr;
    // A path is read through GetAlias like an alias; the handle's bytes are the text with its
    // closing zero.
    ASSERT_EQ(descriptors->GetAlias(d, 'pth ', &alias), 0);
    EXPECT_STREQ(*alias, "/x");
    // The missing output is noticed before the type: with a place for the number, the same key
    // gives kPIWrongType on the next call.
    EXPECT_EQ(descriptors->GetInteger(d, 'cls1', nullptr), kPIParameterMissing);
    int32_t number = 0;
    EXPECT_EQ(descriptors->GetInteger(d, 'cls1', &number), kPIWrongType);
    // An absent key shares its code with a missing output, not with a wrong type.
    EXPECT_EQ(descriptors->GetInteger(d, 'none', &number), kPIParameterMissing);
}

TEST_F(HostDescriptorModelTest, GetStringStaysWithinTheBufferAndRefusesSizeZero)
{
    _ADsc* d = Make();
    ASSERT_EQ(descriptors->PutString(d, 'Nm  ', "0123456789"), 0);
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // The size counts the closing zero: with 5, four characters are copied, the zero goes to
    // buffer[4], and buffer[5] keeps its 'x'. Shortening the text is not an error.
    ASSERT_EQ(descriptors->GetString(d, 'Nm  ', buffer, 5), 0);
    EXPECT_STREQ(buffer, "0123");
    EXPECT_EQ(buffer[5], 'x');
    // Size 0 has no room even for the zero, so the call is refused and the buffer keeps what the
    // call before wrote.
    EXPECT_EQ(descriptors->GetString(d, 'Nm  ', buffer, 0), kPIParameterMissing);
    EXPECT_EQ(buffer[0], '0');
}

TEST_F(HostDescriptorModelTest, GetsHandOutCopiesAndPutsCopyTheirArgument)
{
    _ADsc* outer = Make();
    _ADsc* inner = Make();
    ASSERT_EQ(descriptors->PutInteger(inner, 'a   ', 1), 0);
    ASSERT_EQ(descriptors->PutObject(outer, 'obj ', 'Objc', inner), 0);
    // Put after inner was stored in outer. If PutObject kept the handle instead of a copy, 'b   '
    // would appear in the text below.
    ASSERT_EQ(descriptors->PutInteger(inner, 'b   ', 2), 0);
    // Freeing inner must not take the stored object with it.
    ASSERT_EQ(descriptors->Free(inner), 0);

    _ADsc* copy = nullptr;
    PIFourCC cls = 0;
    ASSERT_EQ(descriptors->GetObject(outer, 'obj ', &cls, &copy), 0);
    // Changes just the copy that GetObject handed out; outer must not show 'c   '.
    ASSERT_EQ(descriptors->PutInteger(copy, 'c   ', 3), 0);
    // The first 'Objc' is the type of the value, the second the class passed to PutObject. Of the
    // three integers only 'a   ' is inside.
    EXPECT_EQ(engine.FindDescriptor(outer)->ToText(), "{'obj ': 'Objc' 'Objc' {'a   ': 'long' 1}}");
    EXPECT_EQ(descriptors->Free(copy), 0);
    // A handle freed already is reported as an error, so it must no longer be known to the engine.
    EXPECT_EQ(descriptors->Free(copy), kPIParameterMissing);
    EXPECT_EQ(descriptors->Free(outer), 0);
    // The three handles, inner, copy and outer, are all given back.
    EXPECT_EQ(engine.DescriptorCount(), 0u);
}

TEST_F(HostDescriptorModelTest, KeysKeepTheOrderOfTheirFirstPut)
{
    _ADsc* d = Make();
    descriptors->PutInteger(d, 'zzzz', 1);
    descriptors->PutInteger(d, 'aaaa', 2);
    // Replaces the value and its type in place: the count stays 2 and 'zzzz' stays ahead of
    // 'aaaa'.
    descriptors->PutFloat(d, 'zzzz', 3.5);
    uint32_t count = 0;
    PIFourCC first = 0, second = 0, past = 0;
    ASSERT_EQ(descriptors->GetCount(d, &count), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(descriptors->GetKey(d, 0, &first), 0);
    EXPECT_EQ(descriptors->GetKey(d, 1, &second), 0);
    // Indexes start at 0, so index 2 is already past the two keys.
    EXPECT_EQ(descriptors->GetKey(d, 2, &past), kPIParameterMissing);
    EXPECT_EQ(first, PIFourCC('zzzz'));
    EXPECT_EQ(second, PIFourCC('aaaa'));
    double value = 0;
    EXPECT_EQ(descriptors->GetFloat(d, 'zzzz', &value), 0);
    EXPECT_EQ(value, 3.5);
}

TEST_F(HostDescriptorModelTest, FlattenedDescriptorReadsBackWholeAndDamageIsRefused)
{
    // The model mixes nested and variable-length values: a reference with three forms, one of them
    // a negative offset, and a list inside an object.
    CReference reference;
    reference.Append(CReference::Part::Property('Prpr', 'Ttl '));
    reference.Append(CReference::Part::Name('Lyr ', "Layer 1"));
    reference.Append(CReference::Part::Offset('Dcmn', -1));
    Host::CList list;
    list.Append(CValue::Boolean(false));
    list.Append(CValue::Text("t"));
    CDescriptor nested;
    nested.Put('in  ', CValue::List(list));
    CDescriptor model;
    model.Put('null', CValue::Reference(reference));
    model.Put('T   ', CValue::Object('Dcmn', nested));
    // One third has no short decimal form, so the comparison fails if flattening rounds the
    // double.
    model.Put('Wdth', CValue::UnitFloat('#Rlt', 1.0 / 3.0));
    model.Put('In  ', CValue::Alias("/data/x.tif"));
    _ADsc* d = engine.NewDescriptor(model);

    PIHandle flat = nullptr;
    ASSERT_EQ(descriptors->AsHandle(d, &flat), 0);
    _ADsc* back = nullptr;
    ASSERT_EQ(descriptors->HandleToDescriptor(flat, &back), 0);
    EXPECT_EQ(*engine.FindDescriptor(back), model);

    // An empty block, three bytes, and the whole block less its last byte. Each must be refused
    // outright, not read as a shorter descriptor.
    for (std::size_t size : {std::size_t(0), std::size_t(3), engine.Handles().Size(flat) - 1})
    {
        auto const damaged = Host::CDescriptorCodec::Unflatten(*flat, size);
        EXPECT_FALSE(damaged.has_value()) << size;
    }
}

TEST_F(HostDescriptorModelTest, ReferenceReadsItsFirstPartAndGivesItsContainer)
{
    _ARef* r = nullptr;
    ASSERT_EQ(references->Make(&r), 0);
    // The first part put in is the innermost: a property of a layer in a document.
    references->PutProperty(r, 'Prpr', 'Nm  ');
    references->PutName(r, 'Lyr ', "abc");
    references->PutEnumerated(r, 'Dcmn', 'Ordn', 'Trgt');

    PIFourCC form = 0, key = 0;
    ASSERT_EQ(references->GetForm(r, &form), 0);
    ASSERT_EQ(references->GetProperty(r, &key), 0);
    EXPECT_EQ(form, PIFourCC('prop'));
    EXPECT_EQ(key, PIFourCC('Nm  '));
    uint32_t index = 0;
    // The first part is a property and has no index, so the getter fails instead of searching the
    // later parts.
    EXPECT_EQ(references->GetIndex(r, &index), kPIParameterMissing);

    _ARef* container = nullptr;
    // The container is the same reference without its first part, so the layer's name is now the
    // one that is read.
    ASSERT_EQ(references->GetContainer(r, &container), 0);
    char name[4] = {'x', 'x', 'x', 'x'};
    // Unlike GetString, GetName uses the whole size for characters: 3 gives "abc" with no closing
    // zero, and name[3] keeps its 'x'.
    ASSERT_EQ(references->GetName(container, name, 3), 0);
    EXPECT_EQ(std::string(name, 4), "abcx");
    EXPECT_EQ(engine.FindReference(container)->ToText(), "['Lyr ' 'name' \"abc\", 'Dcmn' 'Enmr' 'Ordn' 'Trgt']");
}

TEST_F(HostDescriptorModelTest, UnicodeTextMovesBetweenStringsAndDescriptors)
{
    // The last character lies outside the 16-bit range and takes two units, so the text has 9
    // units, not 8.
    std::u16string const text = u"G\u00e9o \u65e5\u672c \U0001F30D";
    PIZString z = nullptr;
    ASSERT_EQ(zstrings->MakeFromUnicode(reinterpret_cast<PIUnicodeUnit const*>(text.data()), text.size(), &z), 0);
    _ADsc* d = Make();
    ASSERT_EQ(descriptors->PutZString(d, 'Nm  ', z), 0);
    // Released before it is read back, so the descriptor has to keep the text on its own.
    ASSERT_EQ(zstrings->Release(z), 0);

    PIZString back = nullptr;
    ASSERT_EQ(descriptors->GetZString(d, 'Nm  ', &back), 0);
    uint32_t units = 0;
    ASSERT_EQ(zstrings->LengthAsUnicodeCString(back, &units), 0);
    // The length includes the closing zero: 9 + 1 = 10.
    EXPECT_EQ(units, text.size() + 1);
    std::u16string buffer(units, u'x');
    // One unit too few is refused with 'Parm'; this call does not shorten the text as GetString
    // does.
    EXPECT_EQ(zstrings->AsUnicodeCString(back, reinterpret_cast<PIUnicodeUnit*>(buffer.data()), units - 1, 1), int32_t('Parm'));
    ASSERT_EQ(zstrings->AsUnicodeCString(back, reinterpret_cast<PIUnicodeUnit*>(buffer.data()), units, 1), 0);
    // The buffer holds the zero as a unit of its own, so the expected text needs it too.
    EXPECT_EQ(buffer, text + u'\0');
    ASSERT_EQ(zstrings->Release(back), 0);
    // Both strings, the one made and the one handed out by GetZString, have been released.
    EXPECT_EQ(engine.ZStringCount(), 0u);
}

} // namespace
