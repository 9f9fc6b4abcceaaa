#pragma once

#include <QDialog>

class QGridLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

// The About box's form: the About picture at its fixed size, and beside it the OK button over an
// empty label. The dialog cannot be resized.
class CAboutDialogBase : public QDialog
{
    Q_OBJECT
public:
    // flags: the window flags in the editor's numbering (Common::GUI::CWindowFlags).
    explicit CAboutDialogBase(QWidget* parent = nullptr, char const* name = nullptr, bool modal = false, unsigned int flags = 0);
    ~CAboutDialogBase() override;

    QLabel* pixmapAbout;
    QPushButton* OKButton;
    QLabel* textLabel1;

protected:
    QGridLayout* CAboutDialogBaseLayout;
    QVBoxLayout* layout1;
    QSpacerItem* spacer1;

protected slots:
    virtual void languageChange();
};
