/*
 * Runs two validators in a fixed order: the number validator sees the input first, and the pattern
 * is consulted only for text that can't be, or become, a number.
 */
#include "Core/Geo/CWorldPointValidator.h"

#include <QLocale>

namespace ORV::Core::Geo
{

using Common::CString;

CString const& CWorldPointValidator::kDmsPatternLatitude()
{
    // Built on the first call and kept, so the returned reference stays good. 12d30'15.5"E
    // matches.
    static CString const pattern(
        "-?[1]?[0-8]?[0-9][dD][0-5]?[0-9]['mM][0-5]?[0-9]([.][0-9][0-9]?)?[\"sS][EeWw]");
    return pattern;
}

CString const& CWorldPointValidator::kDmsPatternLongitude()
{
    // The same shape with N or S as the last letter: 45D5m7sN matches.
    static CString const pattern(
        "-?[1]?[0-8]?[0-9][dD][0-5]?[0-9]['mM][0-5]?[0-9]([.][0-9][0-9]?)?[\"sS][NnSs]");
    return pattern;
}

CWorldPointValidator::CWorldPointValidator(QRegularExpression const& pattern, QObject* parent)
    : QRegularExpressionValidator(pattern, parent), m_doubleValidator(new QDoubleValidator(this))
{
    // Numbers are entered with a full stop whatever the user's locale.
    m_doubleValidator->setLocale(QLocale::c());
}

CWorldPointValidator::~CWorldPointValidator() = default;

QValidator::State CWorldPointValidator::validate(QString& input, int& position) const
{
    // Intermediate also returns here, so a lone minus sign is answered as an unfinished number;
    // 12d30' is Invalid as a number and goes on to the pattern.
    State const number = m_doubleValidator->validate(input, position);
    if (number != Invalid)
        return number;
    return QRegularExpressionValidator::validate(input, position);
}

} // namespace ORV::Core::Geo
