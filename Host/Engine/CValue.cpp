/*
 * Holds one typed value of a descriptor or list. The factories set the type code and the fields
 * belonging to it; several types share a field, so the type must be known before a field means
 * anything. Descriptors, references and lists are held through shared pointers to constant copies,
 * which lets values nest. Comparison and ToText both switch on the type and recurse into nested
 * contents, so a new type with contents needs a case in each.
 */
#include "Host/Engine/CValue.h"

#include "Host/Engine/CDescriptor.h"
#include "Host/Engine/CList.h"
#include "Host/Engine/CReference.h"
#include "Platform/Photoshop/PICodes.h"

#include <charconv>
#include <cstdio>

namespace Host
{

namespace
{

// Static because GetObject returns a reference, which must stay valid after the call.
CDescriptor const& EmptyDescriptor()
{
    static CDescriptor const empty;
    return empty;
}

// Escapes quotes and backslashes so the closing quote can be told from one in the text: a"b
// becomes "a\"b". Other characters, line breaks included, pass through unchanged.
std::string QuotedText(std::string const& text)
{
    std::string quoted = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

// Reads the highest byte first, so 0x4C797220 gives 'Lyr ' with its trailing space. One byte
// outside printable ASCII turns the whole code to hex: a counted type ID such as 0x00010000 is
// shown as 0x00010000.
std::string FourCCText(PIFourCC code)
{
    char text[5];
    bool printable = true;
    for (int i = 0; i < 4; ++i)
    {
        unsigned const c = (code >> (8 * (3 - i))) & 0xFFu;
        printable = printable && c >= 0x20 && c < 0x7F;
        text[i] = static_cast<char>(c);
    }
    text[4] = '\0';
    if (printable)
        return std::string("'") + text + "'";
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(code));
    return hex;
}

// Without a precision, to_chars gives the shortest text that reads back as the same double,
// whatever the locale: 0.1 stays "0.1". It writes no terminating zero, hence the string built up
// to result.ptr.
std::string NumberText(double value)
{
    char text[64];
    auto const result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

CValue::CValue() : m_type(kPITypeNone) {}

CValue::CValue(PIFourCC type) : m_type(type) {}

CValue CValue::Integer(int32_t value)
{
    CValue v(kPITypeInteger);
    v.m_integer = value;
    return v;
}

CValue CValue::Float(double value)
{
    CValue v(kPITypeFloat);
    v.m_number = value;
    return v;
}

CValue CValue::UnitFloat(PIFourCC unit, double value)
{
    CValue v(kPITypeUnitFloat);
    v.m_code = unit;
    v.m_number = value;
    return v;
}

// Shares m_integer with Integer, held as exactly 1 or 0 so that equal truth values compare equal.
CValue CValue::Boolean(bool value)
{
    CValue v(kPITypeBoolean);
    v.m_integer = value ? 1 : 0;
    return v;
}

CValue CValue::Text(std::string text)
{
    CValue v(kPITypeText);
    v.m_text = std::move(text);
    return v;
}

CValue CValue::Enumerated(PIFourCC type, PIFourCC value)
{
    CValue v(kPITypeEnumerated);
    v.m_code = type;
    v.m_secondCode = value;
    return v;
}

// Copies the descriptor, so later changes to the caller's own don't reach this value. The copy is
// constant, which makes it fit to be shared.
CValue CValue::Object(PIFourCC cls, CDescriptor const& descriptor)
{
    CValue v(kPITypeObject);
    v.m_code = cls;
    v.m_object = std::make_shared<CDescriptor const>(descriptor);
    return v;
}

// Differs from Object in the type code alone. IsObject accepts both, yet the two don't compare
// equal even with the same class and contents.
CValue CValue::GlobalObject(PIFourCC cls, CDescriptor const& descriptor)
{
    CValue v = Object(cls, descriptor);
    v.m_type = kPITypeGlobalObject;
    return v;
}

CValue CValue::Class(PIFourCC cls)
{
    CValue v(kPITypeClass);
    v.m_code = cls;
    return v;
}

CValue CValue::GlobalClass(PIFourCC cls)
{
    CValue v(kPITypeGlobalClass);
    v.m_code = cls;
    return v;
}

CValue CValue::Reference(CReference const& reference)
{
    CValue v(kPITypeObjectReference);
    v.m_reference = std::make_shared<CReference const>(reference);
    return v;
}

CValue CValue::List(CList const& list)
{
    CValue v(kPITypeValueList);
    v.m_list = std::make_shared<CList const>(list);
    return v;
}

CValue CValue::Alias(std::string path)
{
    CValue v(kPITypeAlias);
    v.m_text = std::move(path);
    return v;
}

CValue CValue::Path(std::string path)
{
    CValue v(kPITypePath);
    v.m_text = std::move(path);
    return v;
}

bool CValue::IsObject() const
{
    return m_type == kPITypeObject || m_type == kPITypeGlobalObject;
}

bool CValue::IsClass() const
{
    return m_type == kPITypeClass || m_type == kPITypeGlobalClass;
}

bool CValue::IsAlias() const
{
    return m_type == kPITypeAlias || m_type == kPITypePath;
}

// A value that holds no descriptor gives an empty one, so callers needn't test for null but can't
// tell the two cases apart without IsObject. The reference to a held descriptor is good only while
// a value still holds it.
CDescriptor const& CValue::GetObject() const
{
    return m_object ? *m_object : EmptyDescriptor();
}

CReference const& CValue::GetReference() const
{
    static CReference const empty;
    return m_reference ? *m_reference : empty;
}

CList const& CValue::GetList() const
{
    static CList const empty;
    return m_list ? *m_list : empty;
}

// The type is compared first, so Integer(1) differs from Float(1.0) and from Boolean(true), and an
// alias differs from a path with the same text.
bool CValue::operator==(CValue const& other) const
{
    if (m_type != other.m_type)
        return false;
    switch (m_type)
    {
    case kPITypeInteger:
    case kPITypeBoolean:
        return m_integer == other.m_integer;
    case kPITypeFloat:
        // Exact comparison with no tolerance; a NaN isn't equal even to itself.
        return m_number == other.m_number;
    case kPITypeUnitFloat:
        return m_code == other.m_code && m_number == other.m_number;
    case kPITypeText:
    case kPITypeAlias:
    case kPITypePath:
        return m_text == other.m_text;
    case kPITypeEnumerated:
        return m_code == other.m_code && m_secondCode == other.m_secondCode;
    case kPITypeObject:
    case kPITypeGlobalObject:
        return m_code == other.m_code && GetObject() == other.GetObject();
    case kPITypeClass:
    case kPITypeGlobalClass:
        return m_code == other.m_code;
    case kPITypeObjectReference:
        return GetReference() == other.GetReference();
    case kPITypeValueList:
        return GetList() == other.GetList();
    default:
        // Types not listed, kPITypeNone among them, have no contents compared here, so the
        // matching type is enough.
        return true;
    }
}

// Starts with the type code, so values that would otherwise read alike stay distinct, such as an
// alias and a text with the same characters. Nested objects, references and lists add their own
// text in turn.
std::string CValue::ToText() const
{
    std::string const type = FourCCText(m_type);
    switch (m_type)
    {
    case kPITypeInteger:
        return type + " " + std::to_string(m_integer);
    case kPITypeFloat:
        return type + " " + NumberText(m_number);
    case kPITypeUnitFloat:
        return type + " " + FourCCText(m_code) + " " + NumberText(m_number);
    case kPITypeBoolean:
        return type + (m_integer ? " true" : " false");
    case kPITypeText:
    case kPITypeAlias:
    case kPITypePath:
        return type + " " + QuotedText(m_text);
    case kPITypeEnumerated:
        return type + " " + FourCCText(m_code) + " " + FourCCText(m_secondCode);
    case kPITypeObject:
    case kPITypeGlobalObject:
        return type + " " + FourCCText(m_code) + " " + GetObject().ToText();
    case kPITypeClass:
    case kPITypeGlobalClass:
        return type + " " + FourCCText(m_code);
    case kPITypeObjectReference:
        return type + " " + GetReference().ToText();
    case kPITypeValueList:
        return type + " " + GetList().ToText();
    default:
        return type;
    }
}

} // namespace Host
