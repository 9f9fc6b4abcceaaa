/*
 * Checks one script step against a fixed table of step kinds and refuses it at the first fault,
 * with a message fit to show the script's writer. Check finds the step's kind by the first table
 * row whose name the step holds, then tests each field in the step for being known to that kind
 * and of the right type, and last looks for required fields that are absent. The helpers only
 * read: HasType makes the decision, while TypeText and ValueText word it. Nothing is kept between
 * calls except the constant table.
 */
#include "Host/Program/CScriptStepFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Host::Program
{

namespace
{

// The forms a field's value may take. An empty text passes as eText but not as ePath, and an
// object passes as eObject or eTextOrObject. A new form needs a case in both HasType and TypeText.
enum class EType
{
    eText,
    ePath,
    eObject,
    eList,
    eBoolean,
    eWholeNumber,
    eTextOrObject
};

struct Field
{
    char const* name;
    EType type;
    bool required;
};

// The naming field must also stand in its own field list, marked required, because Check refuses
// any key of the step that the list lacks.
struct Kind
{
    char const* name; // the field that makes a step of this kind
    char const* described;
    std::vector<Field> fields;
};

std::vector<Kind> const& Kinds()
{
    // The order of rows matters where one step holds two kind names: {"save": "a.tif", "copy":
    // true} must meet "save" before "copy". Were the "copy" row first, the step would be taken as
    // a file copy and refused because true is not a path. The table is built at the first call and
    // stays in place, so references to its rows remain valid.
    static std::vector<Kind> const kinds = {
        {"suspend", "a History step", {{"suspend", EType::eText, true}, {"steps", EType::eList, true}, {"title", EType::eText, false}}},
        {"event",
         "an event step",
         {{"event", EType::eText, true},
          {"descriptor", EType::eObject, false},
          {"expect", EType::eWholeNumber, false},
          {"title", EType::eText, false}}},
        {"notify",
         "a notify step",
         {{"notify", EType::eText, true}, {"descriptor", EType::eObject, false}, {"title", EType::eText, false}}},
        {"key",
         "a key step",
         {{"key", EType::eText, true}, {"modifiers", EType::eList, false}, {"title", EType::eText, false}}},
        {"menu", "a menu step", {{"menu", EType::eList, true}, {"title", EType::eText, false}}},
        {"open", "an open step", {{"open", EType::ePath, true}, {"title", EType::eText, false}}},
        {"save",
         "a save step",
         {{"save", EType::ePath, true},
          {"as", EType::eText, false},
          {"lzw", EType::eBoolean, false},
          {"copy", EType::eBoolean, false},
          {"title", EType::eText, false}}},
        {"copy", "a copy step", {{"copy", EType::ePath, true}, {"to", EType::ePath, true}, {"title", EType::eText, false}}},
        {"idle", "an idle step", {{"idle", EType::eWholeNumber, true}, {"title", EType::eText, false}}},
        {"script", "a script step", {{"script", EType::eList, true}, {"title", EType::eText, false}}},
        {"picture",
         "a picture step",
         {{"picture", EType::ePath, true}, {"opened", EType::eList, false}, {"title", EType::eText, false}}},
        {"action",
         "an action step",
         {{"action", EType::eText, true}, {"steps", EType::eList, false}, {"set", EType::eText, false}, {"title", EType::eText, false}}},
        {"record",
         "a record step",
         {{"record", EType::eText, true}, {"steps", EType::eList, true}, {"set", EType::eText, false}, {"title", EType::eText, false}}},
        {"about", "an about step", {{"about", EType::eText, true}, {"title", EType::eText, false}}},
        {"answer", "an answer step", {{"answer", EType::eList, true}, {"title", EType::eText, false}}},
        {"plugin",
         "a plug-in step",
         {{"plugin", EType::eText, true}, {"expect", EType::eWholeNumber, false}, {"title", EType::eText, false}}},
        {"palette", "a palette step", {{"palette", EType::eTextOrObject, true}, {"title", EType::eText, false}}},
        {"canvas", "a canvas step", {{"canvas", EType::eObject, true}, {"title", EType::eText, false}}},
        {"cell", "a cell step", {{"cell", EType::eObject, true}, {"title", EType::eText, false}}},
        {"click", "a click step", {{"click", EType::eText, true}, {"title", EType::eText, false}}},
        {"choose", "a choose step", {{"choose", EType::eList, true}, {"title", EType::eText, false}}},
        {"snapshot", "a snapshot step", {{"snapshot", EType::ePath, true}, {"title", EType::eText, false}}},
    };
    return kinds;
}

// Nothing is converted: the text "5" is not a whole number, and the number 1 is not a boolean.
bool HasType(QJsonValue const& value, EType type)
{
    switch (type)
    {
    case EType::eText:
        return value.isString();
    case EType::ePath:
        return value.isString() && !value.toString().isEmpty();
    case EType::eObject:
        return value.isObject();
    case EType::eList:
        return value.isArray();
    case EType::eBoolean:
        return value.isBool();
    case EType::eTextOrObject:
        return value.isString() || value.isObject();
    case EType::eWholeNumber:
    {
        double const number = value.toDouble();
        return value.isDouble() && number == std::floor(number) && number >= std::numeric_limits<int32_t>::min()
            && number <= std::numeric_limits<int32_t>::max();
    }
    }
    return false;
}

// Each phrase completes the sentence '"field" must be ...' that Check builds.
char const* TypeText(EType type)
{
    switch (type)
    {
    case EType::eText:
        return "a text";
    case EType::ePath:
        return "a file path (a text that is not empty)";
    case EType::eObject:
        return "a JSON object";
    case EType::eList:
        return "a JSON list";
    case EType::eBoolean:
        return "true or false";
    case EType::eWholeNumber:
        return "a whole number (an editor code)";
    case EType::eTextOrObject:
        return "a text or a JSON object";
    }
    return "?";
}

// The value as the script writes it, cut short when it is long.
std::string ValueText(QJsonValue const& value)
{
    QByteArray text;
    if (value.isObject())
        text = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        text = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else
    {
        // A lone value is written as the only item of a list, whose brackets are then taken away.
        text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // The value true is written as [true], six bytes, and the middle four are kept.
        text = text.mid(1, text.size() - 2);
    }
    // The limit counts UTF-8 bytes: a text of 61 bytes is shown as its first 60 and three dots,
    // and one of 60 is shown whole.
    constexpr qsizetype kLongest = 60;
    if (text.size() > kLongest)
        text = text.left(kLongest) + "...";
    return text.toStdString();
}

} // namespace

// The error is written only when the answer is false.
bool CScriptStepFields::Check(QJsonObject const& step, std::string& error)
{
    Kind const* kind = nullptr;
    // The search follows the table's order, not the order in which the script wrote the fields.
    for (Kind const& candidate : Kinds())
        if (step.contains(QLatin1String(candidate.name)))
        {
            kind = &candidate;
            break;
        }
    if (kind == nullptr)
    {
        // This list is written by hand, so a kind added to Kinds() has to be named here as well.
        error = "a step needs one of \"event\", \"notify\", \"key\", \"menu\", \"open\", \"save\", \"suspend\", \"copy\", "
                "\"idle\", \"script\", \"picture\", \"action\", \"record\", \"about\", \"answer\", \"plugin\", "
                "\"palette\", \"canvas\", \"cell\", \"click\", \"choose\" or \"snapshot\"";
        return false;
    }
    // Going through the step's own keys is what catches a misspelt or misplaced field: {"open":
    // "a.psd", "expect": 0} ends with 'an open step has no field "expect"'.
    for (auto it = step.begin(); it != step.end(); ++it)
    {
        Field const* field = nullptr;
        for (Field const& candidate : kind->fields)
            if (it.key() == QLatin1String(candidate.name))
                field = &candidate;
        if (field == nullptr)
        {
            error = std::string(kind->described) + " has no field \"" + it.key().toStdString() + "\"";
            return false;
        }
        if (!HasType(it.value(), field->type))
        {
            error = "\"" + it.key().toStdString() + "\" must be " + TypeText(field->type) + ", not " + ValueText(it.value());
            return false;
        }
    }
    // The fields present have passed their type check by now, so presence is all that is left to
    // test. {"copy": "a.jpg"} gets this far and fails with 'a copy step needs "to"'.
    for (Field const& field : kind->fields)
        if (field.required && !step.contains(QLatin1String(field.name)))
        {
            error = std::string(kind->described) + " needs \"" + field.name + "\"";
            return false;
        }
    return true;
}

} // namespace Host::Program
