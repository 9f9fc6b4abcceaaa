/*
 * Turns a tree of descriptors into bytes and back. Flatten writes the tag and hands the root to
 * CWriter, where Descriptor and Value call each other for nested objects. CReader takes the same
 * fields in the same order, so a change to one side needs its counterpart in the other. Each read
 * reports failure by returning false, which passes straight up to Unflatten, and the partly filled
 * descriptor is dropped.
 */
#include "Host/Engine/CDescriptorCodec.h"

#include "Host/Engine/CList.h"
#include "Host/Engine/CReference.h"
#include "Platform/Photoshop/PICodes.h"

#include <cstring>

namespace Host
{

namespace
{

constexpr char kTag[4] = {'O', 'R', 'V', 'D'};
// Bounds the reader's recursion, so deeply nested data cannot exhaust the stack. The root is at
// depth 0; a descriptor or list at depth 64 is still read, one at 65 is refused.
constexpr int kMaxDepth = 64;

class CWriter
{
public:
    std::vector<char> bytes;

    void U32(uint32_t v)
    {
        // The shifts fix the byte order whatever the machine's own: 0x01020304 is written as 04 03
        // 02 01.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
    }
    void F64(double v)
    {
        uint64_t bits;
        // Copying the bits keeps the exact value and avoids an aliasing violation. The low half
        // goes first, so 1.0 becomes six zero bytes, then F0 3F.
        std::memcpy(&bits, &v, sizeof bits);
        U32(static_cast<uint32_t>(bits & 0xFFFFFFFFu));
        U32(static_cast<uint32_t>(bits >> 32));
    }
    void Text(std::string const& text)
    {
        // The length goes in front and there is no terminator, so zero bytes inside the text
        // survive. "abc" takes 7 bytes: 03 00 00 00 and the three characters.
        U32(static_cast<uint32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    void Descriptor(CDescriptor const& d)
    {
        U32(static_cast<uint32_t>(d.Count()));
        for (std::size_t i = 0; i < d.Count(); ++i)
        {
            U32(d.KeyAt(i));
            Value(d.ValueAt(i));
        }
    }
    void Reference(CReference const& r)
    {
        U32(static_cast<uint32_t>(r.Count()));
        for (std::size_t i = 0; i < r.Count(); ++i)
        {
            CReference::Part const& p = r.At(i);
            U32(p.form);
            U32(p.desiredClass);
            // Only the fields that the form uses are written, so the reader has to know the form
            // before it can tell what follows.
            switch (p.form)
            {
            case kPIFormName: Text(p.name); break;
            case kPIFormIndex: U32(p.index); break;
            case kPIFormIdentifier: U32(p.identifier); break;
            case kPIFormOffset: U32(static_cast<uint32_t>(p.offset)); break;
            case kPIFormEnumerated: U32(p.enumType); U32(p.enumValue); break;
            case kPIFormProperty: U32(p.property); break;
            // A class reference ends up here: its form and desired class, already written, say
            // everything.
            default: break;
            }
        }
    }
    void Value(CValue const& v)
    {
        // The type code comes first because it alone tells the reader the layout of what follows.
        U32(v.Type());
        switch (v.Type())
        {
        // A negative integer wraps to its two's complement: -1 is written as FF FF FF FF, and the
        // reader's cast back gives -1.
        case kPITypeInteger: U32(static_cast<uint32_t>(v.GetInteger())); break;
        case kPITypeFloat: F64(v.GetFloat()); break;
        case kPITypeUnitFloat: U32(v.GetUnit()); F64(v.GetFloat()); break;
        case kPITypeBoolean: U32(v.GetBoolean() ? 1u : 0u); break;
        case kPITypeText:
        case kPITypeAlias:
        case kPITypePath: Text(v.GetText()); break;
        case kPITypeEnumerated: U32(v.GetEnumType()); U32(v.GetEnumValue()); break;
        case kPITypeObject:
        case kPITypeGlobalObject: U32(v.GetClass()); Descriptor(v.GetObject()); break;
        case kPITypeClass:
        case kPITypeGlobalClass: U32(v.GetClass()); break;
        case kPITypeObjectReference: Reference(v.GetReference()); break;
        // Each item carries its own type code, so a list may mix types and hold further lists.
        case kPITypeValueList:
            U32(static_cast<uint32_t>(v.GetList().Count()));
            for (std::size_t i = 0; i < v.GetList().Count(); ++i)
                Value(v.GetList().At(i));
            break;
        default: break;
        }
    }
};

class CReader
{
public:
    CReader(char const* data, std::size_t size) : m_data(data), m_size(size) {}

    bool AtEnd() const { return m_position == m_size; }

    bool Skip(char const* tag, std::size_t length)
    {
        // m_position never passes m_size, so the subtraction cannot wrap, whereas adding a large
        // length to the position could. The other reads test their room in the same way.
        if (m_size - m_position < length || std::memcmp(m_data + m_position, tag, length) != 0)
            return false;
        m_position += length;
        return true;
    }
    bool U32(uint32_t& v)
    {
        if (m_size - m_position < 4)
            return false;
        v = 0;
        // Plain char may be signed; without the cast to unsigned char, a byte such as 0x80 would
        // be sign-extended and set all the higher bits.
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<unsigned char>(m_data[m_position + i])) << (8 * i);
        m_position += 4;
        return true;
    }
    bool F64(double& v)
    {
        uint32_t low, high;
        if (!U32(low) || !U32(high))
            return false;
        uint64_t const bits = (static_cast<uint64_t>(high) << 32) | low;
        std::memcpy(&v, &bits, sizeof v);
        return true;
    }
    bool Text(std::string& text)
    {
        uint32_t length;
        // The length is checked against the remaining bytes before the text is assigned, so a
        // false length cannot cause a huge allocation.
        if (!U32(length) || m_size - m_position < length)
            return false;
        text.assign(m_data + m_position, length);
        m_position += length;
        return true;
    }
    bool Descriptor(CDescriptor& d, int depth)
    {
        uint32_t count;
        if (depth > kMaxDepth || !U32(count))
            return false;
        // Nothing is reserved from the count. An entry takes at least 8 bytes, key and type, so a
        // count that is too large fails when the data runs out.
        for (uint32_t i = 0; i < count; ++i)
        {
            uint32_t key;
            CValue value;
            if (!U32(key) || !Value(value, depth))
                return false;
            // If a key is repeated in the data, the last value wins but keeps the place of the
            // first.
            d.Put(key, std::move(value));
        }
        return true;
    }
    bool Reference(CReference& r)
    {
        uint32_t count;
        if (!U32(count))
            return false;
        for (uint32_t i = 0; i < count; ++i)
        {
            CReference::Part p;
            uint32_t offset = 0;
            if (!U32(p.form) || !U32(p.desiredClass))
                return false;
            bool ok = true;
            switch (p.form)
            {
            case kPIFormName: ok = Text(p.name); break;
            case kPIFormIndex: ok = U32(p.index); break;
            case kPIFormIdentifier: ok = U32(p.identifier); break;
            case kPIFormOffset: ok = U32(offset); p.offset = static_cast<int32_t>(offset); break;
            case kPIFormEnumerated: ok = U32(p.enumType) && U32(p.enumValue); break;
            case kPIFormProperty: ok = U32(p.property); break;
            case kPIFormClass: break;
            // An unknown form cannot be skipped, because the length of its fields is not recorded;
            // the whole reading fails. Value treats unknown types likewise.
            default: return false;
            }
            if (!ok)
                return false;
            r.Append(std::move(p));
        }
        return true;
    }
    bool Value(CValue& v, int depth)
    {
        uint32_t type, a = 0, b = 0;
        double number = 0.0;
        std::string text;
        if (!U32(type))
            return false;
        switch (type)
        {
        case kPITypeInteger:
            if (!U32(a)) return false;
            v = CValue::Integer(static_cast<int32_t>(a));
            return true;
        case kPITypeFloat:
            if (!F64(number)) return false;
            v = CValue::Float(number);
            return true;
        case kPITypeUnitFloat:
            if (!U32(a) || !F64(number)) return false;
            v = CValue::UnitFloat(a, number);
            return true;
        case kPITypeBoolean:
            if (!U32(a)) return false;
            // Any number but 0 reads as true, and flattening the value again writes 1.
            v = CValue::Boolean(a != 0);
            return true;
        case kPITypeText:
        case kPITypeAlias:
        case kPITypePath:
            if (!Text(text)) return false;
            v = type == kPITypeText ? CValue::Text(text) : type == kPITypeAlias ? CValue::Alias(text) : CValue::Path(text);
            return true;
        case kPITypeEnumerated:
            if (!U32(a) || !U32(b)) return false;
            v = CValue::Enumerated(a, b);
            return true;
        case kPITypeObject:
        case kPITypeGlobalObject:
        {
            CDescriptor inner;
            // Depth grows here and for list items, not in Descriptor itself, so the plain values
            // of a descriptor share its depth.
            if (!U32(a) || !Descriptor(inner, depth + 1)) return false;
            v = type == kPITypeObject ? CValue::Object(a, inner) : CValue::GlobalObject(a, inner);
            return true;
        }
        case kPITypeClass:
        case kPITypeGlobalClass:
            if (!U32(a)) return false;
            v = type == kPITypeClass ? CValue::Class(a) : CValue::GlobalClass(a);
            return true;
        case kPITypeObjectReference:
        {
            CReference reference;
            if (!Reference(reference)) return false;
            v = CValue::Reference(reference);
            return true;
        }
        case kPITypeValueList:
        {
            CList list;
            // Lists can nest without passing through Descriptor, so they need their own depth
            // check.
            if (depth > kMaxDepth || !U32(a)) return false;
            for (uint32_t i = 0; i < a; ++i)
            {
                CValue item;
                if (!Value(item, depth + 1)) return false;
                list.Append(std::move(item));
            }
            v = CValue::List(list);
            return true;
        }
        case kPITypeNone:
            v = CValue();
            return true;
        default:
            return false;
        }
    }

private:
    char const* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

} // namespace

std::vector<char> CDescriptorCodec::Flatten(CDescriptor const& descriptor)
{
    CWriter writer;
    writer.bytes.assign(kTag, kTag + sizeof kTag);
    writer.Descriptor(descriptor);
    return writer.bytes;
}

std::optional<CDescriptor> CDescriptorCodec::Unflatten(char const* data, std::size_t size)
{
    if (data == nullptr)
        return std::nullopt;
    CReader reader(data, size);
    CDescriptor descriptor;
    // The order matters: the tag is consumed first, then the tree, and only then can AtEnd tell
    // whether bytes are left over, which also makes the data invalid. The shortest valid input is
    // 8 bytes, the tag and a count of 0.
    if (!reader.Skip(kTag, sizeof kTag) || !reader.Descriptor(descriptor, 0) || !reader.AtEnd())
        return std::nullopt;
    return descriptor;
}

} // namespace Host
