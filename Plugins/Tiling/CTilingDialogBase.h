#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The Tile dialog's form: the tiling schema (by number or by size of tiles, with the overlap
// margins) above the destination (folder, naming, reference-file format), OK and Cancel at the
// right. The handlers are left to the dialog that derives from it.
class CTilingDialogBase : public QDialog
{
    Q_OBJECT
public:
    explicit CTilingDialogBase(QWidget* parent = nullptr, char const* name = nullptr, bool modal = true,
                               Qt::WindowFlags flags = Qt::WindowFlags());
    ~CTilingDialogBase() override;

    QPushButton* m_OK;
    QPushButton* m_cancelButton;
    // The titled frame of the schema and the group that makes its two radio buttons exclusive.
    QGroupBox* tilingGroup;
    QButtonGroup* tilingButtonGroup;
    QGroupBox* groupBox1_2;
    QComboBox* m_marginsUnits;
    QLabel* textlabel2_5_3;
    QLabel* textlabel2_5;
    QLineEdit* m_horMargins;
    QLabel* textlabel2_5_2;
    QLineEdit* m_vertMargins;
    QLabel* textLabel1;
    QRadioButton* m_byTilesNumber;
    QGroupBox* groupBox91;
    QLabel* textlabel3;
    QLabel* textlabel2;
    QLineEdit* m_horTilesNumber;
    QLineEdit* m_vertTilesNumber;
    QGroupBox* groupBox91_2;
    QLabel* textlabel2_3_2;
    QComboBox* m_tilesUnits;
    QLabel* textlabel3_3;
    QLineEdit* m_vertTilesSize;
    QLineEdit* m_horTilesSize;
    QLabel* textlabel2_3;
    QRadioButton* m_byTilesSize;
    QLabel* textlabel2_2_3_2;
    QLabel* one_pix_high_2;
    QGroupBox* destinationGroup;
    QLineEdit* m_destinationPath;
    QLabel* textlabel2_2_2_2;
    QLabel* textLabel1_2;
    QPushButton* m_browse;
    QLabel* m_totalFiles;
    QLabel* one_pix_high;
    QLabel* textlabel2_2_3;
    QComboBox* m_referenceFileFormats;
    QComboBox* m_namingConvention;
    QLabel* textlabel2_2;
    QLabel* textlabel2_2_2;

public slots:
    virtual void OnTilesNumberChanged(QString const& text);
    virtual void OnTilesSizeChanged(QString const& text);
    virtual void OnTilesUnitChanged(int index);
    virtual void OnBrowseClicked();
    virtual void OnTilesSchemaChanged();
    virtual void OnOKClicked();
    virtual void OnMarginsUnitChanged(int index);
    virtual void OnDestinationPathChanged(QString const& text);

protected:
    QGridLayout* CTilingDialogBaseLayout;

protected slots:
    virtual void languageChange();

private:
    void BuildTilingGroup();
    void BuildDestinationGroup();
    void Connect();
    void SetTabOrder();
};
