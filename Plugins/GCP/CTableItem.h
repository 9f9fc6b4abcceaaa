#pragma once

#include "Common/Code/General/CString.h"

#include <QTableWidgetItem>

#include <optional>

namespace ORV::GCP
{

// A text cell of the point table. Numeric cells keep their full value beside the text they show,
// so that the number of decimals shown never changes the points handed out.
class CTableItem : public QTableWidgetItem
{
public:
    explicit CTableItem(QString const& text = QString());
    ~CTableItem() override;

    std::optional<double> const& GetValue() const { return m_value; }
    void SetValue(std::optional<double> const& value) { m_value = value; }

    Common::CString const& GetOriginalText() const { return m_originalText; }
    void SetOriginalText(Common::CString const& text) { m_originalText = text; }

    // Natural order of the texts, without case folding: Point 9 before Point 10.
    bool operator<(QTableWidgetItem const& other) const override;

private:
    std::optional<double> m_value;
    Common::CString m_originalText;
};

} // namespace ORV::GCP
