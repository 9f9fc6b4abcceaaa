#pragma once

#include <QChar>

#include <cstdint>

#include "Common/Code/GUI/CMessageBoxBase.h"
#include "Common/Code/General/CString.h"

namespace Common::GUI
{

inline constexpr QChar SPACE{u' '};
inline constexpr QChar NEWLINE{u'\n'};

// The product's message box: texts wrapped near column 80, laid out anew and centred on the
// screen, and an optional don't-show check box bound to a preference, so that a box the user
// silenced answers at once without showing. Runs go through the responder.
class CMessageBox : public CMessageBoxBase
{
    Q_OBJECT
public:
    // A common preference key of the shared library; 1 means none.
    using PreferenceKey = int;
    static constexpr PreferenceKey kNoPreference = 1;
    // Window flags of the static boxes: customised style, dialog border and title.
    static constexpr unsigned int kBoxWindowFlags = 0xd0;

    CMessageBox(QWidget* parent, CString const& caption, CString const& text, CMessageBoxBase::Icon icon,
                int button0, int button1, int button2, PreferenceKey key, CString const& checkBoxText,
                char const* name = nullptr, bool modal = true, unsigned int flags = 0);
    CMessageBox(QWidget* parent, CString const& caption, CString const& text, CMessageBoxBase::Icon icon,
                int button0, int button1, int button2, char const* name = nullptr, bool modal = true,
                unsigned int flags = 0);
    ~CMessageBox() override;

    int exec() override;

    virtual CString GetCheckBoxText() const;
    virtual bool HasShowPreference() const;
    virtual void SaveShowPreference(bool show);
    virtual bool GetShowPreference() const;

    void SetCheckBoxText(CString const& text) { m_checkBoxText = text; }
    PreferenceKey GetPreferenceKey() const { return m_preferenceKey; }
    std::uint32_t GetFlags() const { return m_flags; }

    static CString PrepareMessage(CString const& text);
    static int ShowMessage(QWidget* parent, CString const& caption, CMessageBoxBase::Icon icon,
                           CString const& text, int button0, int button1, int button2);
    // The box with a detail line below its text (CMessageBoxBase::SetDetail).
    static int ShowMessageWithDetail(QWidget* parent, CString const& caption, CMessageBoxBase::Icon icon,
                                     CString const& text, CString const& detail, int button0, int button1 = 0,
                                     int button2 = 0);
    static int warning(QWidget* parent, CString const& caption, CString const& text, int button0,
                       int button1 = 0, int button2 = 0);
    static int question(QWidget* parent, CString const& caption, CString const& text, int button0,
                        int button1 = 0, int button2 = 0);
    static int information(QWidget* parent, CString const& caption, CString const& text, int button0,
                           int button1 = 0, int button2 = 0);
    static int critical(QWidget* parent, CString const& caption, CString const& text, int button0,
                        int button1 = 0, int button2 = 0);

    // The three check-box texts callers choose from.
    static CString const& kDontShowDefaultMessage();
    static CString const& kTipMessage();
    static CString const& kDontShowThisSessionMessage();

    // The code a silenced box answers with: that of its first button's label.
    static int CodeOfButtonLabel(QString const& label);

private:
    void LayOut(QWidget* checkBox);
    void CentreOnScreen();

    std::uint32_t m_flags;
    PreferenceKey m_preferenceKey;
    CString m_checkBoxText;
};

} // namespace Common::GUI
