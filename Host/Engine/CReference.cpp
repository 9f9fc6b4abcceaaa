/*
 * Builds the parts of an action reference and gives references a readable form. Each factory sets
 * the form, the class and the one or two fields that form uses, leaving the others at their zero
 * or empty defaults, and comparison relies on that. A reference lists its parts from the named
 * object outward, so Container moves one level out by leaving out the first.
 */
#include "Host/Engine/CReference.h"

#include "Host/Engine/CValue.h"
#include "Platform/Photoshop/PICodes.h"

namespace Host
{

CReference::Part CReference::Part::Class(PIFourCC cls)
{
    Part part;
    part.form = kPIFormClass;
    part.desiredClass = cls;
    return part;
}

CReference::Part CReference::Part::Name(PIFourCC cls, std::string name)
{
    Part part;
    part.form = kPIFormName;
    part.desiredClass = cls;
    part.name = std::move(name);
    return part;
}

CReference::Part CReference::Part::Index(PIFourCC cls, uint32_t index)
{
    Part part;
    part.form = kPIFormIndex;
    part.desiredClass = cls;
    part.index = index;
    return part;
}

CReference::Part CReference::Part::Identifier(PIFourCC cls, uint32_t identifier)
{
    Part part;
    part.form = kPIFormIdentifier;
    part.desiredClass = cls;
    part.identifier = identifier;
    return part;
}

CReference::Part CReference::Part::Offset(PIFourCC cls, int32_t offset)
{
    Part part;
    part.form = kPIFormOffset;
    part.desiredClass = cls;
    part.offset = offset;
    return part;
}

// The one form with two values of its own: the enumeration's type and the value within it. Both
// are needed to tell such parts apart.
CReference::Part CReference::Part::Enumerated(PIFourCC cls, PIFourCC type, PIFourCC value)
{
    Part part;
    part.form = kPIFormEnumerated;
    part.desiredClass = cls;
    part.enumType = type;
    part.enumValue = value;
    return part;
}

CReference::Part CReference::Part::Property(PIFourCC cls, PIFourCC key)
{
    Part part;
    part.form = kPIFormProperty;
    part.desiredClass = cls;
    part.property = key;
    return part;
}

// Compares every field whatever the form. Two parts of one form match only if their unused fields
// match too, so a part filled in by hand should leave those at their defaults, as the factories
// do.
bool CReference::Part::operator==(Part const& other) const
{
    return form == other.form && desiredClass == other.desiredClass && name == other.name && index == other.index
        && identifier == other.identifier && offset == other.offset && enumType == other.enumType
        && enumValue == other.enumValue && property == other.property;
}

// The form decides which field is shown after the class and form codes. A class part has no
// further value and takes the default branch, as does a form not listed here.
std::string CReference::Part::ToText() const
{
    std::string text = FourCCText(desiredClass) + " " + FourCCText(form);
    switch (form)
    {
    case kPIFormName:
        return text + " \"" + name + "\"";
    case kPIFormIndex:
        return text + " " + std::to_string(index);
    case kPIFormIdentifier:
        return text + " " + std::to_string(identifier);
    case kPIFormOffset:
        return text + " " + std::to_string(offset);
    case kPIFormEnumerated:
        return text + " " + FourCCText(enumType) + " " + FourCCText(enumValue);
    case kPIFormProperty:
        return text + " " + FourCCText(property);
    default:
        return text;
    }
}

// For [property, layer, document] this gives [layer, document]. Starting at 1 also covers a
// reference of one part or none: the loop doesn't run and the result is empty.
CReference CReference::Container() const
{
    CReference container;
    for (std::size_t i = 1; i < m_parts.size(); ++i)
        container.m_parts.push_back(m_parts[i]);
    return container;
}

std::string CReference::ToText() const
{
    std::string text = "[";
    for (std::size_t i = 0; i < m_parts.size(); ++i)
    {
        if (i > 0)
            text += ", ";
        text += m_parts[i].ToText();
    }
    return text + "]";
}

} // namespace Host
