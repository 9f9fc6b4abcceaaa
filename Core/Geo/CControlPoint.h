#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/General/CVertex.h"
#include "Platform/RezIvur/BPointPair.h"

namespace ORV::Core::Geo
{

// A pixel position of a document (its page point: column, row) tied to a position in the
// document's coordinate system (its world point). Points whose used flag is clear are kept and
// shown but take no part in fitting a transform.
class CControlPoint
{
public:
    CControlPoint() = default;
    // Page point first.
    CControlPoint(Common::CVertex<double> const& page, Common::CVertex<double> const& world,
                  Common::CString const& name, bool used);
    CControlPoint(CControlPoint const&) = default;
    CControlPoint& operator=(CControlPoint const&) = default;
    // The pair's pixel position as it holds it, fractions included; z is dropped.
    explicit CControlPoint(RezIvur::BPointPair const& pair);

    // The page point is kept exactly (a clicked or imported point at 10.7 stays at 10.7); z is 0.
    RezIvur::BPointPair ToBPointPair() const;

    // World and page points exactly equal; names and used flags are not compared.
    bool operator==(CControlPoint const& other) const;
    bool operator!=(CControlPoint const& other) const { return !(*this == other); }
    bool EqualByPageCoordinates(CControlPoint const& other) const;

    Common::CString const& GetName() const { return m_name; }
    Common::CVertex<double> const& GetWorldPoint() const { return m_world; }
    Common::CVertex<double> const& GetPagePoint() const { return m_page; }
    bool IsUsed() const { return m_used; }
    void SetName(Common::CString const& name) { m_name = name; }
    void SetWorldPoint(Common::CVertex<double> const& world) { m_world = world; }
    void SetPagePoint(Common::CVertex<double> const& page) { m_page = page; }
    void SetUsed(bool used) { m_used = used; }

private:
    Common::CString m_name;
    Common::CVertex<double> m_world;
    Common::CVertex<double> m_page;
    bool m_used = false;
};

} // namespace ORV::Core::Geo
