#pragma once

#include "Common/Code/General/CString.h"

#include <QCheckBox>

namespace ORV::GCP
{

class CPointTable;

// The check box of a point-table row: whether the point takes part in the fit.
class CCheckTableItem : public QCheckBox
{
    Q_OBJECT
public:
    CCheckTableItem(CPointTable* table, QString const& key, bool checked, Common::CString const&);
    ~CCheckTableItem() override;

    Common::CString const& GetKey() const { return m_key; }

private slots:
    void OnToggled(bool on);

private:
    Common::CString m_key;
    CPointTable* m_table;
};

} // namespace ORV::GCP
