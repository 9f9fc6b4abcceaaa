#pragma once

#include "Common/Code/General/CString.h"
#include "Core/GUI/ChooseReferenceFileDialogBase.h"

namespace ORV::MainPalette
{

// Lets the user pick one of several reference files found for a document; the caller reads the
// choice from the list. OK also stores whether the next document with several files is asked
// about again (the check box off) or takes the default format.
class CChooseReferenceFileDialog : public ChooseReferenceFileDialogBase
{
    Q_OBJECT
public:
    CChooseReferenceFileDialog(QWidget* parent, char const* name, bool modal, unsigned int flags);
    ~CChooseReferenceFileDialog() override;

public slots:
    void OnReferenceFilesChanged(QString const&) override {}
    void OnUseDefaultReferenceChanged(int) override {}
    void OnOKButton() override;

private:
    // Not set by the dialog itself.
    Common::CString m_referenceFilePath;
};

} // namespace ORV::MainPalette
