#pragma once

#include "Platform/Photoshop/PITypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Host
{

class CDescriptor;
class CReference;
class CList;

// One typed value of a descriptor or a list, as the editor keeps it. Nested descriptors, references
// and lists are shared immutable copies: a Put copies what it is given, a Get copies out again.
class CValue
{
public:
    CValue();

    static CValue Integer(int32_t value);
    static CValue Float(double value);
    static CValue UnitFloat(PIFourCC unit, double value);
    static CValue Boolean(bool value);
    // 8-bit text, kept as UTF-8 bytes.
    static CValue Text(std::string text);
    static CValue Enumerated(PIFourCC type, PIFourCC value);
    static CValue Object(PIFourCC cls, CDescriptor const& descriptor);
    static CValue GlobalObject(PIFourCC cls, CDescriptor const& descriptor);
    static CValue Class(PIFourCC cls);
    static CValue GlobalClass(PIFourCC cls);
    static CValue Reference(CReference const& reference);
    static CValue List(CList const& list);
    // A file location held as a UTF-8 path.
    static CValue Alias(std::string path);
    static CValue Path(std::string path);

    // One of the kPIType codes; 'none' for an empty value.
    PIFourCC Type() const { return m_type; }
    bool IsObject() const;
    bool IsClass() const;
    bool IsAlias() const;

    int32_t GetInteger() const { return m_integer; }
    double GetFloat() const { return m_number; }
    PIFourCC GetUnit() const { return m_code; }
    bool GetBoolean() const { return m_integer != 0; }
    std::string const& GetText() const { return m_text; }
    PIFourCC GetEnumType() const { return m_code; }
    PIFourCC GetEnumValue() const { return m_secondCode; }
    PIFourCC GetClass() const { return m_code; }
    CDescriptor const& GetObject() const;
    CReference const& GetReference() const;
    CList const& GetList() const;
    std::string const& GetPath() const { return m_text; }

    bool operator==(CValue const& other) const;

    // Canonical text: the type, then the value ('UntF' '#Pxl' 10.5, 'TEXT' "abc", ...).
    std::string ToText() const;

private:
    explicit CValue(PIFourCC type);

    PIFourCC m_type;
    int32_t m_integer = 0;
    double m_number = 0.0;
    PIFourCC m_code = 0;
    PIFourCC m_secondCode = 0;
    std::string m_text;
    std::shared_ptr<CDescriptor const> m_object;
    std::shared_ptr<CReference const> m_reference;
    std::shared_ptr<CList const> m_list;
};

// 'abcd' as the text 'abcd'; codes that are not four printable characters as a hexadecimal number.
std::string FourCCText(PIFourCC code);
// Shortest text that reads back to the same double, in the C locale.
std::string NumberText(double value);

} // namespace Host
