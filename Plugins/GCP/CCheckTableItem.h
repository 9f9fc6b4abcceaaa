#pragma once

#include "Common/Code/General/CString.h"

#include <QTableWidgetItem>

namespace ORV::GCP
{

class CPointTable;

// The use cell of a point-table row: a checkable item, whether the point takes part in the fit.
// A change of its check, however it is made, goes to the table it lies in.
class CCheckTableItem : public QTableWidgetItem
{
public:
    static constexpr int kType = QTableWidgetItem::UserType + 1;

    CCheckTableItem(QString const& key, bool checked);
    ~CCheckTableItem() override;

    Common::CString const& GetKey() const { return m_key; }

    bool isChecked() const { return checkState() == Qt::Checked; }
    void setChecked(bool checked);
    bool isEnabled() const { return flags().testFlag(Qt::ItemIsEnabled); }
    void setEnabled(bool enabled);
    // Toggles the check as a user's click does: not while the cell is disabled.
    void click();

    void setData(int role, QVariant const& value) override;

private:
    Common::CString m_key;
};

} // namespace ORV::GCP
