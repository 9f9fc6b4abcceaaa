#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QLabel;
class QPushButton;

// A message box with the child names, button codes and labels of the original toolkit's message
// box: the text label "messageBoxText" (created first), the icon label "icon", and one push button
// per non-zero button code, named "button1" to "button3" after its argument position. Running the
// box returns the code of the pressed button. A detail line, when set, is the label
// "messageBoxDetail" below the text.
class CMessageBoxBase : public QDialog
{
    Q_OBJECT
public:
    enum Icon
    {
        NoIcon = 0,
        Information = 1,
        Warning = 2,
        Critical = 3,
        Question = 4
    };

    enum
    {
        NoButton = 0,
        Ok = 1,
        Cancel = 2,
        Yes = 3,
        No = 4,
        Abort = 5,
        Retry = 6,
        Ignore = 7,
        YesAll = 8,
        NoAll = 9,
        ButtonMask = 0xff,
        Default = 0x100,
        Escape = 0x200,
        FlagMask = 0x300
    };

    CMessageBoxBase(QString const& caption, QString const& text, Icon icon, int button0, int button1,
                    int button2, QWidget* parent = nullptr, char const* name = nullptr, bool modal = true,
                    unsigned int flags = 0);
    ~CMessageBoxBase() override;

    // The translated label of a button code ("OK", "Cancel", "&Yes", ...); empty for other codes.
    static QString ButtonText(int code);

    QString text() const;
    // A line below the text that names what the text is about (the value refused, the path not
    // found); the text itself stays as it is. Empty for none.
    void SetDetail(QString const& detail);
    QString Detail() const;
    Icon icon() const { return m_icon; }
    // The code of the button marked Default, else of the first button; Ok for a box without buttons.
    int DefaultButtonCode() const;
    // The code Escape answers with: the button marked Escape, else the only button; -1 for none.
    int EscapeButtonCode() const { return m_escapeCode; }

    QSize sizeHint() const override;

protected:
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AddButton(int position, int codeWithFlags);
    void PlaceChildren();
    // The text with the detail line below it.
    QSize TextBlockSize() const;

    Icon m_icon;
    QLabel* m_textLabel;
    QLabel* m_iconLabel;
    QLabel* m_detailLabel = nullptr;
    std::array<QPushButton*, 3> m_buttons{};
    std::array<int, 3> m_codes{};
    int m_defaultCode = 0;
    int m_escapeCode = -1;
};
