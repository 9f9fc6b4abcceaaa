#pragma once

#include "Plugins/MainPalette/CPreferencesDialogBase.h"

#include <QStringList>

namespace ORV::MainPalette
{

// The product's settings: the default reference format, GeoTIFF first for TIFFs, the GCP table's
// decimals and scripting support. Only OK stores them; the reset of the warning boxes acts at once.
class CPreferencesDialog : public CPreferencesDialogBase
{
    Q_OBJECT
public:
    CPreferencesDialog(QWidget* parent, char const* name, bool modal, unsigned int flags);
    ~CPreferencesDialog() override;

    // Copies the stored settings into the controls.
    void LoadSettings();
    // Stores the controls' values and gives the formats their loading priorities.
    void StoreSettings();

    // Tests: the scripting message may show again, as after a restart of the editor.
    static void ResetScriptingMessageForTesting() { s_wasMessageDisplayed = false; }

public slots:
    void OnOKButton() override;
    void OnShowWarningsButton() override;

protected slots:
    void OnScriptSupportToggled(bool on) override;

private:
    QStringList m_formatNames;
    bool m_isScriptingSupportOn = true;
    // One scripting message at most while the editor runs.
    static inline bool s_wasMessageDisplayed = false;
};

} // namespace ORV::MainPalette
