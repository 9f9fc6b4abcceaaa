#pragma once

#include "Host/Engine/CDescriptor.h"
#include "Host/Engine/CStringIdTable.h"

#include <string>
#include <vector>

namespace Host
{

// The one table of the descriptors the editor hands its notifiers: for each event, the shapes a
// notification can have, key by key. The editor's executors notify in these shapes, and the
// product's event parser is tested against them, so both sides read the same table.
//
// Codes of four printable characters are written as they are; a key, event or class that is a
// string ID is given by its text (the string ID), and its type ID comes from the editor's table.
class CNotificationShapes
{
public:
    struct Key
    {
        char const* key;    // four characters, or a string ID
        PIFourCC type;      // kPIType... of the value
        char const* detail; // class of an object or class value, unit of a unit float, enumeration
                            // type of an enumerated value, class of a reference's first part; null: any
        bool required;
        // What Example() puts for a reference: "enum:XXXX" the enumerated value XXXX of 'Ordn'
        // (null: 'Trgt'), "prop:XXXX" the property XXXX (four characters or a string ID), "class"
        // the class itself, "name" an object by name; for an enumerated value its value (null:
        // 'Vl  '); for a text the text (null: "Example").
        char const* form = nullptr;
    };

    struct Shape
    {
        char const* event; // four characters, or a string ID
        char const* name;  // what the notification means, unique in the table
        std::vector<Key> keys;
    };

    static std::vector<Shape> const& All();
    // The shape of that name; null when there is none.
    static Shape const* Find(std::string const& name);
    // The type ID of a string ID the editor knows (such as "trim"), else the code of four
    // characters, else the type ID of a new string ID.
    static PIFourCC Code(char const* text, CStringIdTable& ids);

    // True when every required key is there, every key of the descriptor is one of the shape's, and
    // each value has the shape's type and detail.
    static bool Matches(Shape const& shape, PIFourCC event, CDescriptor const& descriptor, CStringIdTable& ids);
    // The name of the first shape of the event that the descriptor matches; empty when none does.
    static std::string Classify(PIFourCC event, CDescriptor const& descriptor, CStringIdTable& ids);
    // A descriptor of the shape with every key (or only the required ones) and plain sample values.
    static CDescriptor Example(Shape const& shape, CStringIdTable& ids, bool requiredOnly = false);
};

} // namespace Host
