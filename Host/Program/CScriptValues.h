#pragma once

#include "Host/Engine/CDescriptor.h"
#include "Host/Engine/CReference.h"
#include "Host/Engine/CStringIdTable.h"

#include <QJsonObject>
#include <QJsonValue>

#include <functional>
#include <string>

namespace Host::Program
{

// Descriptors, references and values written in a script's JSON.
//
// A descriptor is an object of keys (four characters, or a string ID) and values. A value is a
// plain JSON number (an integer gives 'long', any other 'doub'), boolean ('bool') or string
// ('TEXT'), or an object with one type key:
//   {"UntF": ["#Pxl", 10]}   {"enum": ["Ordn", "Al  "]}   {"Objc": ["Rctn", {...}]}
//   {"type": "RGBM"}         {"alis": "/path"}             {"obj ": [part, ...]}
//   {"VlLs": [value, ...]}   {"long": 5} {"doub": 1} {"bool": true} {"TEXT": "text"}
// Reference parts, innermost first: {"prop": ["Chnl", "fsel"]}, {"Enmr": ["Dcmn", "Ordn", "Trgt"]},
// {"indx": ["Chnl", 4]}, {"Idnt": ["Dcmn", 101]}, {"name": ["Dcmn", "earth.jpg"]}, {"Clss": "SnpS"}.
class CScriptValues
{
public:
    // Turns the file names of aliases into the paths they stand for ("${output}/a.tif", ...).
    using PathResolver = std::function<std::string(std::string const&)>;

    CScriptValues(CStringIdTable& ids, PathResolver resolver);

    // false with a message naming what is wrong.
    bool ToDescriptor(QJsonObject const& object, CDescriptor& descriptor, std::string& error) const;
    bool ToReference(QJsonValue const& parts, CReference& reference, std::string& error) const;
    bool ToValue(QJsonValue const& value, CValue& result, std::string& error) const;
    // The type ID of a string ID the editor knows ("trim"), else a four-character code, else the
    // type ID of a new string ID.
    bool ToCode(QJsonValue const& text, PIFourCC& code, std::string& error) const;

private:
    // A text that begins with "${output}/" names a file in the output folder; other texts stay.
    std::string OutputPath(std::string const& text) const;
    bool ToPart(QJsonObject const& part, CReference::Part& result, std::string& error) const;

    CStringIdTable& m_ids;
    PathResolver m_resolver;
};

} // namespace Host::Program
