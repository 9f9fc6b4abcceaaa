#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Photoshop/FloatRect.h"
#include "Core/Geo/CControlPoints.h"
#include "Plugins/GCP/PointInfo.h"

#include <QHash>
#include <QStringList>
#include <QTableWidget>
#include <QVector>

#include <optional>

namespace ORV::Core::Geo
{
class CGeoreferenceInfo;
}

namespace ORV::GCP
{

class CCheckTableItem;
class CPointTableDelegate;
class CTableItem;

// The editable list of control points of the georeference dialog: one row per point with its
// used flag, name, pixel and world position and six residuals. Numeric cells keep their full
// value; the number of decimals only changes what is shown.
class CPointTable : public QTableWidget
{
    Q_OBJECT
public:
    enum EColumn
    {
        kColumnUsed = 0,
        kColumnName,
        kColumnXPixel,
        kColumnYPixel,
        kColumnXWorld,
        kColumnYWorld,
        kColumnErrorxy,
        kColumnErrorx,
        kColumnErrory,
        kColumnErrorXY,
        kColumnErrorX,
        kColumnErrorY,
        kColumnCount
    };
    static constexpr int kMaxPixel = 268435455;
    static constexpr int kMaxNameLength = 64;
    static constexpr int kDefaultPrecision = 3;

    static QString const& kMessageDeleteWarning();
    static QString const& kNoCalculation();
    // The box for a world text that reads neither as a number nor as degrees-minutes-seconds.
    static QString kMessageInvalidWorldText(QString const& text);

    explicit CPointTable(QWidget* parent = nullptr, char const* name = nullptr);
    ~CPointTable() override;

    // Decimals of the point table and the dialog: preference key 11, 3 when it is missing.
    static int ReadPrecisionPreference();

    // From then on pixel edits and new entries get world values (while the georeference is valid).
    void SetGeoReference(Core::Geo::CGeoreferenceInfo& georeference);
    // Residual columns of every row; validFit false (or an unchecked or incomplete row) gives "---".
    void CalculateErrors(Core::Geo::CGeoreferenceInfo const& georeference, bool validFit);
    double GetForwardRMSE() const;
    double GetInverseRMSE() const;
    double CalculateRMSE(int column) const;
    // The complete rows as control points with their used flags; usedOnly keeps the used ones.
    // A row with an empty cell is never handed out.
    Core::Geo::CControlPoints GetControlPoints(bool usedOnly) const;
    // Adds the points whose page position no row holds yet.
    void LoadControlPoints(Core::Geo::CControlPoints const& points, FloatRect const& bounds);
    int GetNumberPointsUsed() const;
    bool IsPointValid(int row) const;
    void SelectAllPoints();
    void EnableRow(int row, bool enable);
    void EnableColumn(int column, bool enable);
    // Ends the open cell editor, taking its text when accept is set.
    void EndEditCurrentCell(bool accept);
    void IgnoreSelectionChanged(bool ignore) { m_ignoreSelectionChanged = ignore; }
    int GetTableLength() const;
    void autoscaleColumns();
    Common::CString GetDefaultPointName() const;
    Common::CString Double2String(double value) const;
    int GetPrecision() const { return m_precision; }
    bool IsLocked() const { return m_locked; }
    void OnPointDataChanged();
    void ProcessCheckboxState(CCheckTableItem* box);

    // Takes a text into a cell as its editor's commit does: pixel cells read as integers, world
    // cells as numbers (C locale) or degrees-minutes-seconds, names cut to 64 characters; a world
    // text that reads as neither is refused with a box and the cell keeps its text. False when
    // the text was refused.
    bool CommitCellText(int row, int column, QString const& text);

    Common::CString GetKey(int row) const;
    int FindRow(Common::CString const& key) const;
    CCheckTableItem* GetCheckBox(int row) const;
    std::optional<double> GetCellValue(int row, int column) const;
    CPointTableDelegate* GetDelegate() const { return m_delegate; }

public slots:
    void OnVerticalHeaderPressed(int section);
    void OnPointAdded(ORV::GCP::PointInfo* point, bool worldGiven);
    void OnPointMoved(ORV::GCP::PointLookup points);
    void OnPointSelected(ORV::GCP::PointLookup points);
    void OnAddNewEntry();
    void OnPointChanged(int row, int column);
    void DeleteSelectedPoints();
    void OnSelectionChanged();
    void OnLockToggled(bool locked);

signals:
    void PointDeleted(QStringList pointList);
    void PointSelected(ORV::GCP::PointLookup points);
    void PointAdded(ORV::GCP::PointInfo* point, bool worldGiven);
    void PointDataChanged();
    void PointMoved(Common::CString key, QPoint pixel);
    void PointUsed(Common::CString key, bool used);
    void TotalPointsUsed(int numberUsed, int totalPoints);
    void UpdateTransform();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private slots:
    void OnColumnClicked(int column);

private:
    bool HasUsableGeoreference() const;
    CTableItem* Cell(int row, int column) const;
    void SetNumberCell(int row, int column, std::optional<double> const& value);
    void SetPixelCell(int row, int column, int value);
    void WriteWorldFromPixels(int row);
    int PixelOf(int row, int column) const;
    void EmitCountAndTransform(bool usedRowChanged);
    QList<int> FullySelectedRows() const;
    void CommitOpenEditor();
    // "Point n" in the table's language.
    static QString DefaultName(int number);
    // The number of the default name a new row takes: from `from`, past as many numbers as the
    // counted names hold the name of the number reached.
    static int WalkDefaultNames(QHash<QString, int> const& names, int from);
    // While points are loaded: the given name, or a default one, counted among the names.
    QString TakeLoadedPointName(QString const& given);

    // The names of the rows while points are loaded, and where the default names' walk stands.
    struct SLoading
    {
        QHash<QString, int> names;
        int nextDefault = 1;
    };
    std::optional<SLoading> m_loading;

    bool m_locked = false;
    QVector<bool> m_sortAscending;
    Core::Geo::CGeoreferenceInfo* m_georeference = nullptr;
    bool m_hasGeoreference = false;
    int m_precision = kDefaultPrecision;
    bool m_ignoreSelectionChanged = false;
    CPointTableDelegate* m_delegate = nullptr;
};

} // namespace ORV::GCP
