#pragma once

#include "Core/GUI/CChooseReferenceFileDialogBase.h"

namespace ORV::MainPalette
{

// Lets the user pick one of several reference files found for a document. OK remembers whether
// several files are to be offered again (the check box unticked) or the default format taken.
class CChooseReferenceFileDialog : public CChooseReferenceFileDialogBase
{
    Q_OBJECT
public:
    CChooseReferenceFileDialog(QWidget* parent, char const* name, bool modal, unsigned flags);
    ~CChooseReferenceFileDialog() override;

public slots:
    void OnOKButton() override;
};

} // namespace ORV::MainPalette
