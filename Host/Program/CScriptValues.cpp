/*
 * Builds the engine's descriptors, references and values out of script JSON by recursive descent.
 * ToDescriptor hands each member to ToValue, which goes back to ToDescriptor for an object, to
 * ToReference for a reference and to itself for list items. Key, class and enumeration names go
 * through ToCode, which reads the shared string ID table and may add to it. The first bad item
 * stops the whole conversion with false, and a result built up to then may be partly filled, so
 * callers must not use it.
 */
#include "Host/Program/CScriptValues.h"

#include "Host/Engine/CList.h"
#include "Platform/Photoshop/PICodes.h"

#include <QJsonArray>

#include <cmath>
#include <limits>
#include <optional>

namespace Host::Program
{

namespace
{

// The text is taken by value, so a message composed from the old error, as ToDescriptor does, is
// complete before the error is overwritten.
bool Fail(std::string& error, std::string text)
{
    error = std::move(text);
    return false;
}

std::string Text(QJsonValue const& value)
{
    return value.toString().toStdString();
}

// A JSON number that an int32_t holds exactly.
bool IsWholeNumber(QJsonValue const& value)
{
    double const number = value.toDouble();
    return value.isDouble() && number == std::floor(number) && std::abs(number) <= std::numeric_limits<int32_t>::max();
}

} // namespace

// The table is held by reference and must outlive this object. The resolver must be callable, as
// calling an empty std::function throws.
CScriptValues::CScriptValues(CStringIdTable& ids, PathResolver resolver) : m_ids(ids), m_resolver(std::move(resolver))
{
}

// Fails only for an empty text or a value that is not a text. A misspelt name is not caught here:
// it becomes a new string ID.
bool CScriptValues::ToCode(QJsonValue const& text, PIFourCC& code, std::string& error) const
{
    if (!text.isString() || text.toString().isEmpty())
        return Fail(error, "a code must be a text of four characters or a string ID");
    // A string ID the editor knows wins over four characters: "trim" is a string ID.
    if (std::optional<PIFourCC> const known = m_ids.TypeId(text.toString().toStdString()))
    {
        code = *known;
        return true;
    }
    // Spaces count: "Opn " is a four-character code, while "Opn" has three characters and is
    // looked up or added as a string ID.
    QByteArray const bytes = text.toString().toLatin1();
    if (bytes.size() == 4 && text.toString().size() == 4)
    {
        // The first character takes the highest byte: "Opn " is 4F 70 6E 20 and gives 0x4F706E20.
        // Without the casts to unsigned char, a character above 0x7F could be negative and spoil
        // the higher bytes.
        code = (PIFourCC(static_cast<unsigned char>(bytes[0])) << 24) | (PIFourCC(static_cast<unsigned char>(bytes[1])) << 16)
             | (PIFourCC(static_cast<unsigned char>(bytes[2])) << 8) | PIFourCC(static_cast<unsigned char>(bytes[3]));
        return true;
    }
    code = m_ids.Add(text.toString().toStdString());
    return true;
}

bool CScriptValues::ToDescriptor(QJsonObject const& object, CDescriptor& descriptor, std::string& error) const
{
    // Whatever the caller's descriptor held is dropped first, so it ends with the keys of this
    // object alone.
    descriptor.Clear();
    for (auto it = object.begin(); it != object.end(); ++it)
    {
        PIFourCC key = 0;
        if (!ToCode(QJsonValue(it.key()), key, error))
            return false;
        CValue value;
        // Each level puts its key in front, so a fault deep inside reads 'key "A": key "B": ...'
        // and leads the writer to the place.
        if (!ToValue(it.value(), value, error))
            return Fail(error, "key \"" + it.key().toStdString() + "\": " + error);
        descriptor.Put(key, value);
    }
    return true;
}

bool CScriptValues::ToPart(QJsonObject const& part, CReference::Part& result, std::string& error) const
{
    if (part.size() != 1)
        return Fail(error, "a reference part is an object with one form key");
    QString const form = part.begin().key();
    QJsonValue const body = part.begin().value();
    // A body that is no list gives an empty list here, which the test for the class below then
    // refuses.
    QJsonArray const args = body.toArray();
    PIFourCC cls = 0;
    // The class form comes first because its body is a bare code and not a list: {"Clss": "SnpS"}.
    if (form == "Clss")
    {
        if (!ToCode(body, cls, error))
            return false;
        result = CReference::Part::Class(cls);
        return true;
    }
    if (args.isEmpty() || !ToCode(args.at(0), cls, error))
        return Fail(error, "the part \"" + form.toStdString() + "\" needs its class first");
    if (form == "prop" && args.size() == 2)
    {
        PIFourCC key = 0;
        if (!ToCode(args.at(1), key, error))
            return false;
        result = CReference::Part::Property(cls, key);
        return true;
    }
    if (form == "Enmr" && args.size() == 3)
    {
        PIFourCC type = 0, value = 0;
        if (!ToCode(args.at(1), type, error) || !ToCode(args.at(2), value, error))
            return false;
        result = CReference::Part::Enumerated(cls, type, value);
        return true;
    }
    // The three forms with a number share the whole-number test and differ in sign: {"rele": ["Lyr
    // ", -1]} is an offset of -1, but -1 as an index or ID is refused.
    if ((form == "indx" || form == "Idnt" || form == "rele") && args.size() == 2 && args.at(1).isDouble())
    {
        double const number = args.at(1).toDouble();
        if (number != std::floor(number) || std::abs(number) > std::numeric_limits<int32_t>::max())
            return Fail(error, "an index or ID must be a whole number");
        if (form == "rele")
            result = CReference::Part::Offset(cls, static_cast<int32_t>(number));
        else if (number < 0)
            return Fail(error, "an index or ID is not negative");
        else if (form == "indx")
            result = CReference::Part::Index(cls, static_cast<uint32_t>(number));
        else
            result = CReference::Part::Identifier(cls, static_cast<uint32_t>(number));
        return true;
    }
    if (form == "name" && args.size() == 2 && args.at(1).isString())
    {
        result = CReference::Part::Name(cls, Text(args.at(1)));
        return true;
    }
    // A known form with the wrong count or type of arguments also ends here, such as {"prop":
    // ["Chnl"]}.
    return Fail(error, "the reference part \"" + form.toStdString() + "\" is not written as it should be");
}

bool CScriptValues::ToReference(QJsonValue const& parts, CReference& reference, std::string& error) const
{
    // One part may be written without the list around it.
    QJsonArray const list = parts.isArray() ? parts.toArray() : QJsonArray{parts};
    if (list.isEmpty())
        return Fail(error, "a reference needs at least one part");
    for (QJsonValue const& part : list)
    {
        CReference::Part made;
        if (!part.isObject() || !ToPart(part.toObject(), made, error))
            return false;
        // Parts are added in the written order to whatever the reference already holds; it is not
        // cleared first.
        reference.Append(made);
    }
    return true;
}

std::string CScriptValues::OutputPath(std::string const& text) const
{
    // rfind with start 0 can match only at the very beginning, so the mark further inside a text
    // is left alone.
    return text.rfind("${output}/", 0) == 0 ? m_resolver(text) : text;
}

bool CScriptValues::ToValue(QJsonValue const& value, CValue& result, std::string& error) const
{
    if (value.isBool())
    {
        result = CValue::Boolean(value.toBool());
        return true;
    }
    if (value.isDouble())
    {
        double const number = value.toDouble();
        // 5 and 5.0 both become integers, 2.5 becomes a float, and so does 2147483648, which an
        // int32_t cannot hold. {"doub": 5} is the way to write a float with a whole value.
        result = IsWholeNumber(value) ? CValue::Integer(static_cast<int32_t>(number)) : CValue::Float(number);
        return true;
    }
    if (value.isString())
    {
        result = CValue::Text(OutputPath(Text(value)));
        return true;
    }
    // Null and a bare list stop here: a list has to be written as {"VlLs": [...]}.
    if (!value.isObject() || value.toObject().size() != 1)
        return Fail(error, "a typed value is an object with one type key");
    QString const type = value.toObject().begin().key();
    QJsonValue const body = value.toObject().begin().value();
    QJsonArray const args = body.toArray();
    // A branch is taken only when the type key and the shape of the body both fit, so {"long":
    // 2.5} falls through to the last message. The "type" and "obj " branches leave the check of
    // their body to ToCode and ToReference.
    if (type == "long" && IsWholeNumber(body))
        result = CValue::Integer(static_cast<int32_t>(body.toDouble()));
    else if (type == "doub" && body.isDouble())
        result = CValue::Float(body.toDouble());
    else if (type == "bool" && body.isBool())
        result = CValue::Boolean(body.toBool());
    else if (type == "TEXT" && body.isString())
        result = CValue::Text(OutputPath(Text(body)));
    else if (type == "alis" && body.isString() && !body.toString().isEmpty())
        result = CValue::Alias(m_resolver(Text(body)));
    else if (type == "UntF" && args.size() == 2 && args.at(1).isDouble())
    {
        PIFourCC unit = 0;
        if (!ToCode(args.at(0), unit, error))
            return false;
        result = CValue::UnitFloat(unit, args.at(1).toDouble());
    }
    else if (type == "enum" && args.size() == 2)
    {
        PIFourCC enumType = 0, enumValue = 0;
        if (!ToCode(args.at(0), enumType, error) || !ToCode(args.at(1), enumValue, error))
            return false;
        result = CValue::Enumerated(enumType, enumValue);
    }
    else if (type == "Objc" && args.size() == 2 && args.at(1).isObject())
    {
        PIFourCC cls = 0;
        // Filled by recursion, so objects may be nested within objects.
        CDescriptor object;
        if (!ToCode(args.at(0), cls, error) || !ToDescriptor(args.at(1).toObject(), object, error))
            return false;
        result = CValue::Object(cls, object);
    }
    else if (type == "type")
    {
        PIFourCC cls = 0;
        if (!ToCode(body, cls, error))
            return false;
        result = CValue::Class(cls);
    }
    else if (type == "obj ")
    {
        CReference reference;
        if (!ToReference(body, reference, error))
            return false;
        result = CValue::Reference(reference);
    }
    else if (type == "VlLs" && body.isArray())
    {
        // Items may be of different types. The result is assigned after the last of them, so a bad
        // item leaves it as it was.
        CList list;
        for (QJsonValue const& item : args)
        {
            CValue element;
            if (!ToValue(item, element, error))
                return false;
            list.Append(element);
        }
        result = CValue::List(list);
    }
    else
        return Fail(error, "the value of type \"" + type.toStdString() + "\" is not written as it should be");
    return true;
}

} // namespace Host::Program
