/*
 * Checks how CPIActionRef decodes a reference into a CActionReferenceData record and who releases
 * the editor's reference. References are built through the holder's Put methods, or straight in
 * the engine where a test needs a form that the decoder does not know. Each decode starts from a
 * record filled with a marker byte, so a test can see both the fields that GetData sets and those
 * it leaves alone.
 */
#include "PhotoshopSuitesFixture.h"

#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Host/Engine/CReference.h"

#include <cstring>
#include <string>

namespace
{

using Common::CException;
using Common::Photoshop::CActionReferenceData;
using Common::Photoshop::CPIActionRef;
using Common::Photoshop::CPSException;
using Host::CReference;

class PIActionRefTest : public PhotoshopSuitesFixture
{
protected:
    // A record whose every byte is 0xAB, so that untouched fields show.
    static CActionReferenceData Blank()
    {
        CActionReferenceData data;
        std::memset(&data, 0xAB, sizeof data);
        return data;
    }
};

// Four marker bytes read as one 32-bit field.
uint32_t constexpr kUntouched = 0xABABABABu;

TEST_F(PIActionRefTest, DecodesEveryFormIntoItsOwnFieldsOnly)
{
    CPIActionRef identifier(true);
    identifier.PutIdentifier('Lyr ', 812);
    CPIActionRef index(true);
    index.PutIndex('HstS', 3);
    CPIActionRef cls(true);
    cls.PutClass('Chnl');
    CPIActionRef enumerated(true);
    enumerated.PutEnumerated('Dcmn', 'Ordn', 'Trgt');
    CPIActionRef property(true);
    property.PutProperty('Prpr', 'fsel');
    // The reference now has two parts, the property and the document that contains it. GetData
    // describes the first one, so the form below is 'prop' and not the enumerated one.
    property.PutEnumerated('Dcmn', 'Ordn', 'Trgt');
    CPIActionRef offset(true);
    ASSERT_EQ(sPSActionReference->PutOffset(offset, 'Lyr ', -2), 0);

    // The record is refilled before each decode; otherwise values from the previous form would
    // hide a field that was wrongly left unset or wrongly written.
    CActionReferenceData data = Blank();
    identifier.GetData(data);
    EXPECT_EQ(data.form, uint32_t('Idnt'));
    EXPECT_EQ(data.desiredClass, uint32_t('Lyr '));
    EXPECT_EQ(data.identifier, 812u);
    EXPECT_EQ(data.index, kUntouched);

    data = Blank();
    index.GetData(data);
    EXPECT_EQ(data.index, 3u);
    EXPECT_EQ(data.identifier, kUntouched);

    data = Blank();
    cls.GetData(data);
    EXPECT_EQ(data.form, uint32_t('Clss'));
    EXPECT_EQ(data.cls, uint32_t('Chnl'));

    data = Blank();
    enumerated.GetData(data);
    EXPECT_EQ(data.enumeratedType, uint32_t('Ordn'));
    EXPECT_EQ(data.enumeratedValue, uint32_t('Trgt'));
    EXPECT_EQ(data.property, kUntouched);

    data = Blank();
    property.GetData(data);
    EXPECT_EQ(data.form, uint32_t('prop'));
    EXPECT_EQ(data.desiredClass, uint32_t('Prpr'));
    EXPECT_EQ(data.property, uint32_t('fsel'));

    data = Blank();
    offset.GetData(data);
    EXPECT_EQ(data.offset, -2);
    EXPECT_EQ(static_cast<unsigned char>(data.name[0]), 0xABu);
}

TEST_F(PIActionRefTest, NamesOfUpTo255BytesFitAndLongerOnesAreRefused)
{
    // 255 bytes and the terminator take 256, which puts the terminator at name[255], the last
    // position a name can reach.
    std::string const longest(255, 'n');
    CPIActionRef fits(true);
    fits.PutName('Lyr ', QString::fromStdString(longest));
    CActionReferenceData data = Blank();
    fits.GetData(data);
    EXPECT_EQ(std::string(data.name), longest);
    EXPECT_EQ(data.name[255], '\0');

    // An empty name still has to write its terminator, or the marker bytes would be read as text.
    CPIActionRef empty(true);
    empty.PutName('Lyr ', "");
    data = Blank();
    empty.GetData(data);
    EXPECT_STREQ(data.name, "");

    CPIActionRef tooLong(true);
    tooLong.PutName('Lyr ', QString::fromStdString(std::string(256, 'n')));
    data = Blank();
    try
    {
        tooLong.GetData(data);
        FAIL() << "no exception";
    }
    catch (CPSException const&)
    {
        // The handler for CPSException stands first so that an editor error is told apart from the
        // length error, which is expected as a plain CException.
        FAIL() << "a host error";
    }
    catch (CException const& error)
    {
        EXPECT_EQ(error.GetString().toStdString(), "[Internal Error]: not enough place to retrieve the data.");
    }
    // The length is checked before anything is copied, so a refused name leaves the field as it
    // was.
    EXPECT_EQ(static_cast<unsigned char>(data.name[0]), 0xABu);
}

TEST_F(PIActionRefTest, UnknownFormsAndEmptyReferencesAreErrors)
{
    // Assembled by hand to carry the form 'xxxx', then wrapped by an owning holder that releases
    // it.
    CReference odd;
    CReference::Part part;
    part.form = 'xxxx';
    part.desiredClass = 'Lyr ';
    odd.Append(part);
    CPIActionRef wrapped(engine.NewReference(odd), true);
    CActionReferenceData data = Blank();
    try
    {
        wrapped.GetData(data);
        FAIL() << "no exception";
    }
    catch (CPSException const& error)
    {
        EXPECT_EQ(error.GetErrorCode(), int32_t('Parm'));
    }

    // With no parts there is no first one to decode, and this too is an error, not a record left
    // unfilled.
    CPIActionRef empty(true);
    EXPECT_THROW(empty.GetData(data), CPSException);
}

TEST_F(PIActionRefTest, WrappingLeavesTheCallersVariableAndBorrowedReferencesAlone)
{
    _ARef* raw = engine.NewReference();
    {
        CPIActionRef borrowed(raw, false);
        EXPECT_EQ(borrowed.Get(), raw);
        EXPECT_NE(raw, nullptr);
    }
    EXPECT_NE(engine.FindReference(raw), nullptr);
    {
        CPIActionRef owner(raw, true);
    }
    // The variable still holds the old address, but it serves only as a key for the lookup and is
    // not dereferenced.
    EXPECT_EQ(engine.FindReference(raw), nullptr);
}

} // namespace
