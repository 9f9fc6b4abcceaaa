/*
 * Exercises CPIActionDesc, a holder around an editor descriptor handle, against the engine's
 * model. SetUp stores a descriptor with one value of each kind, and the tests wrap it without
 * ownership, read it by key and compare the results with the model. Failures are injected by
 * arming a named engine call with FailCall just before the call under test, which shows how result
 * codes become exceptions. Counts of live descriptors, references and strings, taken after the
 * holders leave scope, show that nothing leaks or is freed twice.
 */
#include "PhotoshopSuitesFixture.h"

#include "Common/Code/Photoshop/CExceptionDescriptorHasNoKey.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Host/Engine/CList.h"
#include "Host/Engine/CReference.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{

using Common::CString;
using Common::Photoshop::CExceptionDescriptorHasNoKey;
using Common::Photoshop::CPIActionDesc;
using Common::Photoshop::CPSException;
using Host::CDescriptor;
using Host::CReference;
using Host::CValue;

// Gives the code of the CPSException that the call throws, or 0 if it returns normally. Any
// exception of an unrelated type passes through and fails the test.
int32_t CodeOf(std::function<void()> const& call)
{
    try
    {
        call();
    }
    catch (CPSException const& error)
    {
        return error.GetErrorCode();
    }
    return 0;
}

class PIActionDescTest : public PhotoshopSuitesFixture
{
protected:
    // The base set-up runs first because the engine is used at the end to register the descriptor.
    // Except for the last entry, each key is the same code as the type of its value, so a mismatch
    // is easy to read. The order of the Put calls matters too: the enumeration test expects 'long'
    // first and 'odd ' fifteenth.
    void SetUp() override
    {
        PhotoshopSuitesFixture::SetUp();
        CDescriptor rectangle;
        rectangle.Put('Left', CValue::UnitFloat('#Pxl', 4));
        CReference layer;
        layer.Append(CReference::Part::Index('Lyr ', 3));
        Host::CList list;
        list.Append(CValue::Integer(1));

        CDescriptor model;
        model.Put('long', CValue::Integer(-2000000000));
        model.Put('doub', CValue::Float(2.5));
        model.Put('UntF', CValue::UnitFloat('#Rsl', 300));
        model.Put('bool', CValue::Boolean(true));
        model.Put('TEXT', CValue::Text("0123456789"));
        model.Put('enum', CValue::Enumerated('Md  ', 'RGBC'));
        model.Put('Objc', CValue::Object('Rctn', rectangle));
        model.Put('GlbO', CValue::GlobalObject('Rctn', rectangle));
        model.Put('type', CValue::Class('Lyr '));
        model.Put('GlbC', CValue::GlobalClass('Dcmn'));
        model.Put('obj ', CValue::Reference(layer));
        model.Put('VlLs', CValue::List(list));
        model.Put('alis', CValue::Alias("/maps/a.tif"));
        model.Put('Pth ', CValue::Path("/maps/b.tif"));
        // A value with no content, whose type is reported as 'none'; it stands for a type that
        // GetDataByKey cannot read.
        model.Put('odd ', CValue());
        handle = engine.NewDescriptor(model);
    }

    // Stays registered in the engine while a test runs. Holders must borrow it by passing false,
    // otherwise their destructors would free it.
    _ADsc* handle = nullptr;
};

// The third argument receives the second half of a value that has two: the unit, the enumeration's
// type or the object's class. Values with one part accept null there.
TEST_F(PIActionDescTest, ReadsEveryValueTypeByTheTypeStoredUnderTheKey)
{
    CPIActionDesc const desc(handle, false);
    int32_t integer = 0;
    double number = 0, resolution = 0;
    uint32_t unit = 0, enumType = 0, enumValue = 0, cls = 0, globalClass = 0, objectClass = 0;
    unsigned char flag = 0;
    desc.GetDataByKey('long', &integer, nullptr);
    desc.GetDataByKey('doub', &number, nullptr);
    desc.GetDataByKey('UntF', &resolution, &unit);
    desc.GetDataByKey('bool', &flag, nullptr);
    desc.GetDataByKey('enum', &enumValue, &enumType);
    desc.GetDataByKey('type', &cls, nullptr);
    desc.GetDataByKey('GlbC', &globalClass, nullptr);
    EXPECT_EQ(integer, -2000000000);
    EXPECT_EQ(number, 2.5);
    EXPECT_EQ(resolution, 300);
    EXPECT_EQ(unit, uint32_t('#Rsl'));
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(enumType, uint32_t('Md  '));
    EXPECT_EQ(enumValue, uint32_t('RGBC'));
    EXPECT_EQ(cls, uint32_t('Lyr '));
    EXPECT_EQ(globalClass, uint32_t('Dcmn'));

    // Plain and global objects read alike. Each read hands out a descriptor that the caller must
    // release, and Free takes the variable's address so that it can reset it to null.
    for (uint32_t key : {uint32_t('Objc'), uint32_t('GlbO')})
    {
        _ADsc* object = nullptr;
        desc.GetDataByKey(key, &object, &objectClass);
        EXPECT_EQ(objectClass, uint32_t('Rctn'));
        EXPECT_EQ(engine.FindDescriptor(object)->ToText(), "{'Left': 'UntF' '#Pxl' 4}");
        CPIActionDesc::Free(&object);
        EXPECT_EQ(object, nullptr);
    }
    // The class of an object is optional, unlike the unit of a number or the type of an
    // enumeration, for which null is refused.
    _ADsc* withoutClass = nullptr;
    desc.GetDataByKey('Objc', &withoutClass, nullptr);
    EXPECT_NE(withoutClass, nullptr);
    CPIActionDesc::Free(&withoutClass);

    _ARef* reference = nullptr;
    _ALst* list = nullptr;
    char** alias = nullptr;
    char** path = nullptr;
    desc.GetDataByKey('obj ', &reference, nullptr);
    desc.GetDataByKey('VlLs', &list, nullptr);
    desc.GetDataByKey('alis', &alias, nullptr);
    desc.GetDataByKey('Pth ', &path, nullptr);
    EXPECT_EQ(engine.FindReference(reference)->ToText(), "['Lyr ' 'indx' 3]");
    EXPECT_EQ(engine.FindList(list)->ToText(), "('long' 1)");
    // Aliases and paths come back as handles, pointers to a pointer, so one dereference reaches
    // the text.
    EXPECT_STREQ(*alias, "/maps/a.tif");
    EXPECT_STREQ(*path, "/maps/b.tif");
}

// The size works both ways: going in it is the room in the buffer including the terminator, coming
// out it is the number of characters without it. With 5 given, four characters and a terminator
// fill buffer[0] to buffer[4], the size becomes 4 and buffer[5] keeps its 'x'.
TEST_F(PIActionDescTest, TextReadsAreBoundedByTheGivenSize)
{
    CPIActionDesc const desc(handle, false);
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    uint32_t size = 5;
    desc.GetDataByKey('TEXT', buffer, &size);
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(buffer, "0123");
    EXPECT_EQ(buffer[5], 'x');

    size = 64;
    desc.GetDataByKey('TEXT', buffer, &size);
    EXPECT_EQ(size, 10u);
    EXPECT_STREQ(buffer, "0123456789");

    // A null buffer asks for the length alone. The refill with 'x' also serves the zero-size call
    // below, where a surviving first byte shows that nothing was written.
    std::memset(buffer, 'x', sizeof buffer);
    size = 64;
    desc.GetDataByKey('TEXT', nullptr, &size);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(buffer[0], 'x');

    // Zero leaves no room even for the terminator, so the call is refused instead of returning an
    // empty text.
    size = 0;
    EXPECT_EQ(CodeOf([&] { desc.GetDataByKey('TEXT', buffer, &size); }), int32_t('Parm'));
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(CodeOf([&] { desc.GetDataByKey('TEXT', buffer, nullptr); }), int32_t('Parm'));
}

TEST_F(PIActionDescTest, BadArgumentsAndUnreadableTypesAreRefusedWithParm)
{
    CPIActionDesc const desc(handle, false);
    double number = 0;
    uint32_t value = 0;
    EXPECT_EQ(CodeOf([&] { desc.GetDataByKey('UntF', &number, nullptr); }), int32_t('Parm'));
    EXPECT_EQ(CodeOf([&] { desc.GetDataByKey('enum', &value, nullptr); }), int32_t('Parm'));
    EXPECT_EQ(CodeOf([&] { desc.GetDataByKey('odd ', &value, nullptr); }), int32_t('Parm'));
    // Refused before the editor is asked.
    EXPECT_EQ(engine.CallCount("ActionDescriptor.GetUnitFloat"), 0);
    EXPECT_EQ(engine.CallCount("ActionDescriptor.GetEnumerated"), 0);
}

TEST_F(PIActionDescTest, MissingKeyIsNotAHostError)
{
    CPIActionDesc const desc(handle, false);
    int32_t value = 0;
    EXPECT_THROW(desc.GetDataByKey('none', &value, nullptr), CExceptionDescriptorHasNoKey);
    // The key 'long' is present, but a failing HasKey is treated as an absent key and its own code
    // is not passed on.
    engine.FailCall("ActionDescriptor.HasKey", -25920);
    EXPECT_THROW(desc.GetDataByKey('long', &value, nullptr), CExceptionDescriptorHasNoKey);
    // A lookup by an unknown name surfaces as a CPSException that carries a code, so this case
    // checks the code as well.
    try
    {
        desc.GetDataByKey("noSuchStringId", &value, nullptr);
        FAIL() << "no exception";
    }
    catch (CPSException const& error)
    {
        EXPECT_EQ(error.GetErrorCode(), -1715);
    }
    CExceptionDescriptorHasNoKey const missing("F", 1);
    EXPECT_EQ(missing.GetString().toStdString(), "[Internal Error]: key is missing from the descriptor.");
}

TEST_F(PIActionDescTest, FailingCallsThrowWithTheirCodeAndGetCountSwallowsIt)
{
    CPIActionDesc const desc(true);
    // Only the low 16 bits count, read as a signed number: 0x874B is 34635, and 34635 - 65536 =
    // -30901. In the next case the low half of 0x00010000 is zero, so the call passes as a
    // success.
    engine.FailCall("ActionDescriptor.PutInteger", static_cast<PIResult>(0x5A5A874B));
    EXPECT_EQ(CodeOf([&] { desc.PutInteger('Wdth', 1); }), -30901);
    engine.FailCall("ActionDescriptor.PutInteger", 0x00010000);
    EXPECT_NO_THROW(desc.PutInteger('Wdth', 1));
    // Starts at 99 to prove that a failed GetCount sets the result to 0 and does not merely leave
    // it alone.
    uint32_t count = 99;
    engine.FailCall("ActionDescriptor.GetCount", -1715);
    EXPECT_NO_THROW(desc.GetCount(&count));
    EXPECT_EQ(count, 0u);
}

TEST_F(PIActionDescTest, GetClassDataReadsAPropertyOrHandsOutTheWholeObject)
{
    // Answers with the index when the reference has the form 'indx' and with 77 otherwise, so the
    // value read back tells which kind of reference GetClassData built.
    engine.RegisterAnswerer('Dcmn', [](CReference const& object, CDescriptor& properties) {
        properties.Put('DocI', CValue::Integer(object.First().form == 'indx' ? int32_t(object.First().index) : 77));
        properties.Put('Ttl ', CValue::Text("map"));
        return kPINoError;
    });
    int32_t id = 0;
    CPIActionDesc::GetClassData(2, 'Dcmn', 'DocI', &id, nullptr);
    EXPECT_EQ(id, 2);
    CPIActionDesc::GetClassData('Dcmn', 'DocI', &id, nullptr);
    EXPECT_EQ(id, 77);

    _ADsc* whole = nullptr;
    // A key of 0 asks for the whole object, here the two properties put by the answerer. The
    // caller owns the descriptor and has to free it.
    CPIActionDesc::GetClassData('Dcmn', 0, &whole, nullptr);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(engine.FindDescriptor(whole)->Count(), 2u);
    CPIActionDesc::Free(&whole);
    EXPECT_EQ(whole, nullptr);

    // Two different failures: the document answers but without the key 'fsel', while nothing is
    // registered to answer for 'Lyr ' and the request itself fails.
    EXPECT_THROW(CPIActionDesc::GetClassData('Dcmn', 'fsel', &id, nullptr), CExceptionDescriptorHasNoKey);
    EXPECT_THROW(CPIActionDesc::GetClassData('Lyr ', 'Nm  ', &id, nullptr), CPSException);
    EXPECT_EQ(CodeOf([] { CPIActionDesc::GetClassData('Dcmn', 'DocI', nullptr, nullptr); }), int32_t('Parm'));
    // References and descriptors of every call are gone, thrown or not.
    EXPECT_EQ(engine.ReferenceCount(), 0u);
    // The one descriptor left is the fixture's own.
    EXPECT_EQ(engine.DescriptorCount(), 1u);
}

// The untyped pointer must be the address of a vector of exactly this pair type, since the cast
// cannot check it.
void CollectKeys(CPIActionDesc&, uint32_t key, uint32_t type, void* data)
{
    static_cast<std::vector<std::pair<uint32_t, uint32_t>>*>(data)->emplace_back(key, type);
}

TEST_F(PIActionDescTest, EnumerateKeysWalksKeysInOrder)
{
    std::vector<std::pair<uint32_t, uint32_t>> keys;
    CPIActionDesc empty(true);
    empty.EnumerateKeys(CollectKeys, &keys);
    EXPECT_TRUE(keys.empty());

    CPIActionDesc desc(handle, false);
    desc.EnumerateKeys(CollectKeys, &keys);
    ASSERT_EQ(keys.size(), 15u);
    EXPECT_EQ(keys[0], std::make_pair(uint32_t('long'), uint32_t('long')));
    EXPECT_EQ(keys[14], std::make_pair(uint32_t('odd '), uint32_t('none')));
}

TEST_F(PIActionDescTest, HolderOwnsBorrowsAndHandsOut)
{
    std::size_t const before = engine.DescriptorCount();
    {
        CPIActionDesc borrowed(handle, false);
        // Assigning a raw handle to a borrowing holder keeps it borrowing. Create then makes the
        // holder an owner of a new descriptor, and the borrowed one must survive the switch.
        borrowed = handle;
        EXPECT_FALSE(borrowed.Owns());
        borrowed.Create();
        EXPECT_TRUE(borrowed.Owns());
        EXPECT_NE(engine.FindDescriptor(handle), nullptr);
    }
    EXPECT_EQ(engine.DescriptorCount(), before);

    _ADsc* out = nullptr;
    {
        CPIActionDesc owner(true);
        // Detach leaves the holder empty, so its destructor has nothing to free and the descriptor
        // outlives the block.
        out = owner.Detach();
        EXPECT_EQ(owner.Get(), nullptr);
    }
    EXPECT_NE(engine.FindDescriptor(out), nullptr);
    {
        CPIActionDesc owner(out, true);
        // Assigning the handle already held must neither free it nor drop ownership; the
        // descriptor goes away once, at the end of the block.
        owner = out;
        EXPECT_TRUE(owner.Owns());
    }
    EXPECT_EQ(engine.FindDescriptor(out), nullptr);
}

TEST_F(PIActionDescTest, DestructorTracesAFreeTheEditorRefuses)
{
    _ADsc* kept = nullptr;
    // The capture has to start before the holder's scope ends, because the message is written by
    // the destructor, which reports the failure as a trace and does not throw.
    testing::internal::CaptureStderr();
    {
        CPIActionDesc owner(true);
        kept = owner.Get();
        engine.FailCall("ActionDescriptor.Free", -108);
    }
    std::string const trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("[Adobe error]: Out of memory."), std::string::npos) << trace;
    EXPECT_NE(engine.FindDescriptor(kept), nullptr);

    engine.FailCall("ActionDescriptor.Free", -108);
    // The static Free does throw, and it leaves the variable set because the descriptor still
    // exists.
    EXPECT_THROW(CPIActionDesc::Free(&kept), CPSException);
    EXPECT_NE(kept, nullptr);
}

TEST_F(PIActionDescTest, FlattenedHandleBecomesAnOwnedDescriptor)
{
    PIHandle flat = nullptr;
    ASSERT_EQ(sPSActionDescriptor->AsHandle(handle, &flat), 0);
    std::size_t const before = engine.DescriptorCount();
    {
        CPIActionDesc const rebuilt(flat);
        EXPECT_TRUE(rebuilt.Owns());
        EXPECT_EQ(*engine.FindDescriptor(rebuilt), *engine.FindDescriptor(handle));
    }
    EXPECT_EQ(engine.DescriptorCount(), before);
    // Rebuilding only reads the flattened data; the handle still belongs to the caller.
    EXPECT_TRUE(engine.Handles().Contains(flat));
    (*flat)[0] = 'X';
    // With its first byte overwritten, the data no longer parses and the constructor throws.
    EXPECT_THROW(CPIActionDesc const broken(flat), CPSException);
}

TEST_F(PIActionDescTest, UnicodeTextRoundTripsAndEveryStringIsReleased)
{
    CPIActionDesc const desc(true);
    // Holds an accented letter and two Chinese characters, which a single-byte conversion would
    // lose.
    CString const text = QString::fromUtf8("Carte g\u00e9ographique \u5730\u56f3");
    desc.PutCString('Nm  ', text);
    CString back;
    desc.GetCString('Nm  ', back);
    EXPECT_EQ(back, text);
    EXPECT_EQ(engine.ZStringCount(), 0u);

    // Fails after GetCString has obtained its string, so the count of zero shows that the release
    // also happens when an exception is thrown. The PutZString failure below checks the same for
    // the string that PutCString creates.
    engine.FailCall("ZString.AsUnicodeCString", 'Parm');
    EXPECT_THROW(desc.GetCString('Nm  ', back), CPSException);
    EXPECT_EQ(engine.ZStringCount(), 0u);

    engine.FailCall("ActionDescriptor.PutZString", -1715);
    EXPECT_THROW(desc.PutCString('Nm  ', text), CPSException);
    EXPECT_EQ(engine.ZStringCount(), 0u);
}

} // namespace
