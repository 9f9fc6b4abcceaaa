#pragma once

#include <QJsonObject>

#include <string>

namespace Host::Program
{

// The fields of each kind of script step and the one type each field has. The kind of a step is
// the first of "suspend", "event", "open", "save" and "copy" it holds:
//   suspend: "suspend" text, "steps" list              event: "event" text, "descriptor" object,
//   open:    "open" path                                      "expect" whole number
//   save:    "save" path, "as" text, "lzw" and "copy" true or false
//   copy:    "copy" path, "to" path
// and every kind an optional "title" text. A path is a text that is not empty. A field of another
// type, or one the kind does not have, is refused: nothing is ever taken as a default in its place.
class CScriptStepFields
{
public:
    // false with a message naming the field when the step is not written as its kind is.
    static bool Check(QJsonObject const& step, std::string& error);
};

} // namespace Host::Program
