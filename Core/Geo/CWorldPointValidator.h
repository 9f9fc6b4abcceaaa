#pragma once

#include "Common/Code/General/CString.h"

#include <QDoubleValidator>
#include <QRegularExpressionValidator>

namespace ORV::Core::Geo
{

// Validator of world-coordinate entry fields: a plain number (C locale) or a text matching the
// pattern, such as a degree-minute-second value. Partial input of either kind is Intermediate.
class CWorldPointValidator : public QRegularExpressionValidator
{
public:
    // Degree-minute-second values ending in the east/west letter (the X column of the point
    // table) and in the north/south letter (the Y column); the names are the other way round and
    // the point table relies on them as they are.
    static Common::CString const& kDmsPatternLatitude();
    static Common::CString const& kDmsPatternLongitude();

    CWorldPointValidator(QRegularExpression const& pattern, QObject* parent);
    ~CWorldPointValidator() override;

    // The number's answer unless it is Invalid; then the pattern's.
    State validate(QString& input, int& position) const override;

private:
    // A child of this validator, so that it goes with it whichever of the two the parent ends first.
    QDoubleValidator* m_doubleValidator;
};

} // namespace ORV::Core::Geo
