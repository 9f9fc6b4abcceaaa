/*
 * Keeps the control points as table rows, each known to the outside by the key in its check box
 * item, since sorting and deleting change row numbers. New points leave as a PointAdded signal and
 * become rows when OnPointAdded is called; typed text goes through CommitCellText to
 * OnPointChanged, which emits PointMoved and, for a checked row, UpdateTransform. CalculateErrors
 * must run after a fit and before the RMSE getters, which read the residual cells it writes. While
 * m_loading is set, OnPointAdded leaves signals and column sizing to LoadControlPoints, and
 * m_ignoreSelectionChanged silences OnSelectionChanged.
 */
#include "Plugins/GCP/CPointTable.h"

#include "Common/Code/General/CExceptionQTSignalConnectionFailed.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CPSMessageBox.h"
#include "Common/Code/Geo/CGeoBaseCommon.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Photoshop/EPSPreferenceKey.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Core/Geo/CWorldPointValidator.h"
#include "Plugins/GCP/CCheckTableItem.h"
#include "Plugins/GCP/CPointTableDelegate.h"
#include "Plugins/GCP/CTableItem.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <set>
#include <utility>
#include <charconv>
#include <cmath>

namespace ORV::GCP
{

namespace
{
// The order must follow the kColumn constants, because the header takes labels by position. Lower
// case errors are in pixels and upper case errors in world units, as in kColumnErrorxy and
// kColumnErrorXY.
QStringList ColumnTitles()
{
    return {"+/-",      "Name",    "x px",    "y px",     "X world", "Y world",
            "xy error", "x error", "y error", "XY error", "X error", "Y error"};
}

bool IsWorldColumn(int column)
{
    return column == CPointTable::kColumnXWorld || column == CPointTable::kColumnYWorld;
}

bool IsPixelColumn(int column)
{
    return column == CPointTable::kColumnXPixel || column == CPointTable::kColumnYPixel;
}

bool IsResidualColumn(int column)
{
    return column >= CPointTable::kColumnErrorxy && column <= CPointTable::kColumnErrorY;
}

// A plain number (C locale, finite) or, in the column's degrees-minutes-seconds form, an angle with
// W and S negative; none otherwise.
std::optional<double> ParseWorldText(QString const& text, int column)
{
    QByteArray const bytes = text.trimmed().toUtf8();
    // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over: +12.5
    // reads as 12.5.
    char const* const begin = bytes.constData() + (bytes.startsWith('+') ? 1 : 0);
    char const* const end = bytes.constData() + bytes.size();
    double value = 0.0;
    auto const number = std::from_chars(begin, end, value);
    // The number counts only if it uses up the whole text: for 12d30m00sW the scan stops at the d,
    // and the text goes on to the angle pattern. from_chars also reads inf and nan, which the
    // finite test turns down.
    if (begin != end && number.ec == std::errc() && number.ptr == end)
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    QString const& pattern = column == CPointTable::kColumnXWorld
                                 ? Core::Geo::CWorldPointValidator::kDmsPatternLatitude()
                                 : Core::Geo::CWorldPointValidator::kDmsPatternLongitude();
    QRegularExpression const dms(QRegularExpression::anchoredPattern(pattern));
    if (!dms.match(QString::fromUtf8(bytes)).hasMatch())
        return std::nullopt;
    if (Common::Geo::CGeoBaseCommon::DMSParse(bytes.constData(), &value) != 0 || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Residuals 3 and 4 give 25 over 2 rows, so the root of 12.5, about 3.54. No rows give 0 instead
// of a division by zero.
double RootMeanSquare(double sumOfSquares, int count)
{
    return count == 0 ? 0.0 : std::sqrt(sumOfSquares / count);
}
} // namespace

QString const& CPointTable::kMessageDeleteWarning()
{
    static QString const text = tr("You must first select the row(s) that you want to delete.");
    return text;
}

QString const& CPointTable::kNoCalculation()
{
    static QString const text = QStringLiteral("---");
    return text;
}

QString CPointTable::kMessageInvalidWorldText(QString const& text)
{
    return tr("\"%1\" is not a valid world coordinate. Type a number such as -12.5 (with a point as the "
              "decimal separator) or degrees, minutes and seconds such as 12d30m00sW or 45d15'30.5\"N.")
        .arg(text);
}

namespace
{
// Above and below a row's text: room for the frame of the line edit that edits a cell.
constexpr int kRowPadding = 8;
} // namespace

CPointTable::CPointTable(QWidget* parent, char const* name) : QTableWidget(parent)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    viewport()->setMouseTracking(true);
    viewport()->installEventFilter(this);
    installEventFilter(this);
    setColumnCount(kColumnCount);
    setHorizontalHeaderLabels(ColumnTitles());
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows as high as a line of text and a cell editor's frame, so that the pane shows many of
    // them and leaves the image its room.
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionsClickable(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_delegate = new CPointTableDelegate(this);
    setItemDelegate(m_delegate);
    autoscaleColumns();
    bool connected = connect(this, &QTableWidget::itemSelectionChanged, this, &CPointTable::OnSelectionChanged);
    // The connect call stands before && so that it runs even after an earlier one failed; one
    // failure is enough for the throw below.
    connected = connect(this, &QTableWidget::currentCellChanged, this, [this] { OnSelectionChanged(); }) && connected;
    connected = connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CPointTable::OnColumnClicked) &&
                connected;
    connected = connect(verticalHeader(), &QHeaderView::sectionPressed, this,
                        &CPointTable::OnVerticalHeaderPressed) &&
                connected;
    if (!connected)
        throw Common::CExceptionQTSignalConnectionFailed("GCP/CPointTable", __LINE__);
    m_sortAscending.fill(true, kColumnCount);
    m_precision = ReadPrecisionPreference();
}

CPointTable::~CPointTable() = default;

// Gives the decimals shown in world and residual cells. A failed read falls back to the default
// whatever the call left in the variable, and a stored value is held to 0 to 15, so 20 becomes 15.
int CPointTable::ReadPrecisionPreference()
{
    int decimals = kDefaultPrecision;
    if (!Common::Photoshop::CPSPreferences::GetInteger(Common::Photoshop::kPSPrefControlPointDecimals, decimals,
                                                       Common::Photoshop::CPSPreferences::kDefaultPreferenceGroup))
        decimals = kDefaultPrecision;
    return std::clamp(decimals, 0, 15);
}

// Stores the address only: the object has to outlive its use here, and later changes to it take
// effect without another call.
void CPointTable::SetGeoReference(Core::Geo::CGeoreferenceInfo& georeference)
{
    m_georeference = &georeference;
    m_hasGeoreference = true;
}

bool CPointTable::HasUsableGeoreference() const
{
    return m_hasGeoreference && m_georeference && m_georeference->IsValid();
}

CTableItem* CPointTable::Cell(int row, int column) const
{
    return dynamic_cast<CTableItem*>(item(row, column));
}

// A small negative value would print as -0.00, so text that reads back as zero is written again
// from 0.0. With two decimals -0.001 becomes 0.00, while -0.006 stays -0.01.
Common::CString CPointTable::Double2String(double value) const
{
    QString text = QString::number(value, 'f', m_precision);
    if (text.toDouble() == 0.0)
        text = QString::number(0.0, 'f', m_precision);
    return text;
}

// Creates the cell if needed. The item is given the full value while the text is rounded to
// m_precision: with two decimals 12.3456 shows as 12.35. No value leaves the cell blank.
void CPointTable::SetNumberCell(int row, int column, std::optional<double> const& value)
{
    CTableItem* cell = Cell(row, column);
    if (!cell)
    {
        cell = new CTableItem;
        setItem(row, column, cell);
    }
    cell->SetValue(value);
    cell->setText(value ? QString(Double2String(*value)) : QString());
}

// Unlike SetNumberCell this expects the cell to be there already; OnPointAdded creates it before
// the first call.
void CPointTable::SetPixelCell(int row, int column, int value)
{
    CTableItem* cell = Cell(row, column);
    cell->SetValue(value);
    cell->setText(QString::number(value));
}

int CPointTable::PixelOf(int row, int column) const
{
    CTableItem const* cell = Cell(row, column);
    return cell && cell->GetValue() ? static_cast<int>(*cell->GetValue()) : 0;
}

std::optional<double> CPointTable::GetCellValue(int row, int column) const
{
    CTableItem const* cell = Cell(row, column);
    return cell ? cell->GetValue() : std::nullopt;
}

Common::CString CPointTable::GetKey(int row) const
{
    CCheckTableItem const* box = GetCheckBox(row);
    return box ? box->GetKey() : Common::CString();
}

int CPointTable::FindRow(Common::CString const& key) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (GetKey(row) == key)
            return row;
    return -1;
}

// The item type is compared before the cast, so a missing or different item gives null.
CCheckTableItem* CPointTable::GetCheckBox(int row) const
{
    QTableWidgetItem* const cell = item(row, kColumnUsed);
    return cell && cell->type() == CCheckTableItem::kType ? static_cast<CCheckTableItem*>(cell) : nullptr;
}

// Relies on the pixel and world columns being neighbours from kColumnXPixel to kColumnYWorld. A
// point with a blank coordinate is left out of the used count, the residuals and GetControlPoints.
bool CPointTable::IsPointValid(int row) const
{
    for (int column = kColumnXPixel; column <= kColumnYWorld; ++column)
        if (!GetCellValue(row, column))
            return false;
    return true;
}

int CPointTable::GetNumberPointsUsed() const
{
    int used = 0;
    for (int row = 0; row < rowCount(); ++row)
        if (GetCheckBox(row) && GetCheckBox(row)->isChecked() && IsPointValid(row))
            ++used;
    return used;
}

// Gives "Point 3" for 3. TakeLoadedPointName takes the number after the last space and compares
// the name with this form, so the two have to change together.
QString CPointTable::DefaultName(int number)
{
    return tr("%1 %2").arg(QStringLiteral("Point")).arg(number);
}

// Each step moves forward by the number of rows that hold the name, not by one: with two rows
// named Point 1 and one named Point 3 the walk goes from 1 to 3 to 4. It ends at the first number
// reached whose name no row holds.
int CPointTable::WalkDefaultNames(QHash<QString, int> const& names, int from)
{
    // Past as many numbers as rows hold the name of the number reached.
    int number = from;
    for (int held = names.value(DefaultName(number)); held > 0; held = names.value(DefaultName(number)))
        number += held;
    return number;
}

// The last row is left out because OnPointAdded has already inserted it, still unnamed, when it
// asks for a name.
Common::CString CPointTable::GetDefaultPointName() const
{
    QHash<QString, int> names;
    for (int row = 0; row + 1 < rowCount(); ++row)
        if (item(row, kColumnName))
            ++names[item(row, kColumnName)->text()];
    return DefaultName(WalkDefaultNames(names, 1));
}

// Does the work of GetDefaultPointName during a load without counting the names of all rows again
// for each point. Needs m_loading to be set.
QString CPointTable::TakeLoadedPointName(QString const& given)
{
    SLoading& loading = *m_loading;
    QString name = given;
    if (name.isEmpty())
    {
        // The walk from 1 passes the names it gave before: it goes on from where it ended.
        loading.nextDefault = WalkDefaultNames(loading.names, loading.nextDefault);
        name = DefaultName(loading.nextDefault);
    }
    else
    {
        bool isNumber = false;
        int const number = given.section(QLatin1Char(' '), -1).toInt(&isNumber);
        // One more row with a default name that the walk has already passed makes the step at that
        // number longer, so the walk has to start from 1 again. Comparing the whole name keeps out
        // others such as Site 2.
        if (isNumber && number < loading.nextDefault && DefaultName(number) == given)
            loading.nextDefault = 1;
    }
    ++loading.names[name];
    return name;
}

// Turns one point into a row. worldGiven says that the record's world position counts even without
// a usable georeference, as for loaded points; with neither, the world cells stay blank rather
// than 0.
void CPointTable::OnPointAdded(ORV::GCP::PointInfo* point, bool worldGiven)
{
    if (!m_loading)
        setCursor(Qt::WaitCursor);
    CommitOpenEditor();
    int const row = rowCount();
    insertRow(row);
    setItem(row, kColumnUsed, new CCheckTableItem(point->m_key, point->m_used));
    setItem(row, kColumnName, new CTableItem);
    if (m_loading)
        item(row, kColumnName)->setText(TakeLoadedPointName(point->m_name));
    else
        item(row, kColumnName)->setText(point->m_name.isEmpty() ? QString(GetDefaultPointName()) : QString(point->m_name));
    for (int column = kColumnXPixel; column <= kColumnYWorld; ++column)
        setItem(row, column, new CTableItem);
    SetPixelCell(row, kColumnXPixel, point->m_pixel.x());
    SetPixelCell(row, kColumnYPixel, point->m_pixel.y());
    bool const hasWorld = worldGiven || HasUsableGeoreference();
    SetNumberCell(row, kColumnXWorld, hasWorld ? std::optional<double>(point->m_world.GetX()) : std::nullopt);
    SetNumberCell(row, kColumnYWorld, hasWorld ? std::optional<double>(point->m_world.GetY()) : std::nullopt);
    // A row added under the lock gets the state OnLockToggled gave the others: box, name and pixel
    // cells disabled, world cells still open to typing.
    if (m_locked)
    {
        GetCheckBox(row)->setEnabled(false);
        for (int column = kColumnName; column <= kColumnYPixel; ++column)
            item(row, column)->setFlags(item(row, column)->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsEnabled));
    }
    if (!m_loading)
    {
        emit UpdateTransform();
        emit TotalPointsUsed(GetNumberPointsUsed(), rowCount());
    }
    // Comes after the signals, so that residual cells put in by a CalculateErrors call during
    // UpdateTransform are disabled too.
    if (!point->m_used)
        EnableRow(row, false);
    if (!m_loading)
    {
        autoscaleColumns();
        setCursor(Qt::ArrowCursor);
    }
}

// Inserts no row itself: that takes a call of OnPointAdded in answer to PointAdded. The record is
// on the stack, so receivers must be done with it when the signal returns. With a usable
// georeference the world position is that of pixel 0, 0.
void CPointTable::OnAddNewEntry()
{
    CommitOpenEditor();
    PointInfo record;
    record.m_key = QUuid::createUuid().toString();
    if (HasUsableGeoreference())
        record.m_world = m_georeference->Page2World(Common::CVertex<double>(0.0, 0.0));
    emit PointAdded(&record, false);
    emit UpdateTransform();
}

// Adds points to the rows already there and skips those whose page position equals that of a valid
// row. The set is taken once before the loop, so equal points within the list itself each get a
// row.
void CPointTable::LoadControlPoints(Core::Geo::CControlPoints const& points, FloatRect const& bounds)
{
    std::set<std::pair<double, double>> present;
    for (Core::Geo::CControlPoint const& row : GetControlPoints(false))
        present.emplace(row.GetPagePoint().GetX(), row.GetPagePoint().GetY());
    setCursor(Qt::WaitCursor);
    // The rows come back one by one through the canvas; what depends on all of them is done once.
    m_loading.emplace();
    for (int row = 0; row < rowCount(); ++row)
        if (item(row, kColumnName))
            ++m_loading->names[item(row, kColumnName)->text()];
    int const before = rowCount();
    try
    {
        for (Core::Geo::CControlPoint const& point : points)
        {
            if (present.count({point.GetPagePoint().GetX(), point.GetPagePoint().GetY()}) != 0)
                continue;
            PointInfo record;
            record.m_key = QUuid::createUuid().toString();
            record.m_name = point.GetName();
            record.m_used = point.IsUsed();
            // The cast cuts towards zero, so page position 10.9 becomes pixel 10, and the
            // normalized position is worked out from that whole pixel: 250 with a right bound of
            // 1000 gives 0.25.
            record.m_pixel = QPoint(static_cast<int>(point.GetPagePoint().GetX()),
                                    static_cast<int>(point.GetPagePoint().GetY()));
            record.m_world = point.GetWorldPoint();
            record.m_normalizedX = bounds.right != 0.0 ? record.m_pixel.x() / bounds.right : 0.0;
            record.m_normalizedY = bounds.bottom != 0.0 ? record.m_pixel.y() / bounds.bottom : 0.0;
            emit PointAdded(&record, true);
        }
    }
    catch (...)
    {
        // Clears m_loading before passing the exception on; left set, it would keep later calls of
        // OnPointAdded from sending their signals.
        m_loading.reset();
        setCursor(Qt::ArrowCursor);
        throw;
    }
    m_loading.reset();
    if (rowCount() != before)
    {
        emit UpdateTransform();
        emit TotalPointsUsed(GetNumberPointsUsed(), rowCount());
        autoscaleColumns();
    }
    setCursor(Qt::ArrowCursor);
}

// Stores the text of an edited cell and passes the change on through OnPointChanged. False means
// nothing was stored: no cell, an unreadable world coordinate, or a column that takes no typing.
bool CPointTable::CommitCellText(int row, int column, QString const& text)
{
    CTableItem* cell = Cell(row, column);
    if (!cell)
        return false;
    if (IsPixelColumn(column))
    {
        bool ok = false;
        int const value = text.trimmed().toInt(&ok);
        // Text that is no whole number, such as abc or 12.5, gives 0; -5 is raised to 0 and values
        // above kMaxPixel are cut to it.
        SetPixelCell(row, column, ok ? std::clamp(value, 0, kMaxPixel) : 0);
    }
    else if (IsWorldColumn(column))
    {
        // Clearing a world cell is allowed and makes the point invalid until it has a value again.
        if (text.trimmed().isEmpty())
            SetNumberCell(row, column, std::nullopt);
        else
        {
            std::optional<double> const value = ParseWorldText(text, column);
            if (!value)
            {
                Common::GUI::CMessageBox::warning(this, Common::kProductName(), kMessageInvalidWorldText(text),
                                                  ::CMessageBoxBase::Ok);
                return false;
            }
            SetNumberCell(row, column, value);
        }
    }
    else if (column == kColumnName)
    {
        // PointDataChanged goes out only if the name really differs. The length limit is applied
        // afterwards by OnPointChanged.
        if (text != cell->GetOriginalText())
        {
            OnPointDataChanged();
            cell->SetOriginalText(text);
        }
        cell->setText(text);
    }
    else
        return false;
    OnPointChanged(row, column);
    return true;
}

// Callers check HasUsableGeoreference first, because m_georeference is used here without a test.
void CPointTable::WriteWorldFromPixels(int row)
{
    Common::CVertex<double> const world = m_georeference->Page2World(
        Common::CVertex<double>(PixelOf(row, kColumnXPixel), PixelOf(row, kColumnYPixel)));
    SetNumberCell(row, kColumnXWorld, world.GetX());
    SetNumberCell(row, kColumnYWorld, world.GetY());
}

// What follows depends on the column. A new name is only cut to kMaxNameLength; a new pixel
// position pulls the world position along if there is a usable georeference; a typed world
// position leaves the pixels alone.
void CPointTable::OnPointChanged(int row, int column)
{
    if (row < 0 || row >= rowCount())
        return;
    if (column == kColumnName)
    {
        QTableWidgetItem* name = item(row, kColumnName);
        if (name && name->text().size() > kMaxNameLength)
            name->setText(name->text().left(kMaxNameLength));
        return;
    }
    if (!IsPixelColumn(column) && !IsWorldColumn(column))
        return;
    if (IsPixelColumn(column) && HasUsableGeoreference())
        WriteWorldFromPixels(row);
    emit PointMoved(GetKey(row), QPoint(PixelOf(row, kColumnXPixel), PixelOf(row, kColumnYPixel)));
    emit TotalPointsUsed(GetNumberPointsUsed(), rowCount());
    if (GetCheckBox(row) && GetCheckBox(row)->isChecked())
        emit UpdateTransform();
}

// Takes new positions from outside, matched by key. Sends UpdateTransform once for the whole set
// and no PointMoved, so the move is not echoed.
void CPointTable::OnPointMoved(ORV::GCP::PointLookup points)
{
    for (int row = 0; row < rowCount(); ++row)
    {
        auto const found = points.constFind(GetKey(row));
        if (found == points.constEnd())
            continue;
        SetPixelCell(row, kColumnXPixel, found->m_pixel.x());
        SetPixelCell(row, kColumnYPixel, found->m_pixel.y());
        // Without a georeference the canvas has no world position to give: the typed one stays.
        if (!HasUsableGeoreference())
            continue;
        SetNumberCell(row, kColumnXWorld, found->m_world.GetX());
        SetNumberCell(row, kColumnYWorld, found->m_world.GetY());
    }
    emit UpdateTransform();
}

// Residuals are the table's value minus the one the georeference computes. A row with world 105,
// 204 whose pixel maps to 102, 200 gets 3 and 4, and hypot makes the XY error 5; the lower case
// columns do the same in pixels by way of World2Page.
void CPointTable::CalculateErrors(Core::Geo::CGeoreferenceInfo const& georeference, bool validFit)
{
    for (int row = 0; row < rowCount(); ++row)
    {
        bool const used = GetCheckBox(row) && GetCheckBox(row)->isChecked();
        if (!validFit || !used || !IsPointValid(row))
        {
            for (int column : {kColumnErrorX, kColumnErrorY, kColumnErrorXY, kColumnErrorx, kColumnErrory,
                               kColumnErrorxy})
            {
                auto* cell = new CTableItem(kNoCalculation());
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
                setItem(row, column, cell);
            }
            continue;
        }
        double const xPixel = PixelOf(row, kColumnXPixel);
        double const yPixel = PixelOf(row, kColumnYPixel);
        double const xWorld = *GetCellValue(row, kColumnXWorld);
        double const yWorld = *GetCellValue(row, kColumnYWorld);
        Common::CVertex<double> const world = georeference.Page2World(Common::CVertex<double>(xPixel, yPixel));
        double const errorX = xWorld - world.GetX();
        double const errorY = yWorld - world.GetY();
        Common::CVertex<double> const page = georeference.World2Page(Common::CVertex<double>(xWorld, yWorld));
        double const errorx = xPixel - page.GetX();
        double const errory = yPixel - page.GetY();
        std::pair<int, double> const residuals[] = {{kColumnErrorX, errorX},
                                                    {kColumnErrorY, errorY},
                                                    {kColumnErrorXY, std::hypot(errorX, errorY)},
                                                    {kColumnErrorx, errorx},
                                                    {kColumnErrory, errory},
                                                    {kColumnErrorxy, std::hypot(errorx, errory)}};
        for (auto const& [column, value] : residuals)
        {
            auto* cell = new CTableItem;
            setItem(row, column, cell);
            // Has to follow setItem, because SetNumberCell looks the cell up in the table and
            // would otherwise fill another one.
            SetNumberCell(row, column, value);
            cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            if (m_locked)
                cell->setFlags(cell->flags() & ~Qt::ItemIsEnabled);
        }
    }
}

// Reads the cells' text, so the result rests on the decimals on display, not on the full values.
// It covers the checked and valid rows; a cell still showing --- counts as 0.
double CPointTable::CalculateRMSE(int column) const
{
    double sum = 0.0;
    int count = 0;
    for (int row = 0; row < rowCount(); ++row)
    {
        if (!GetCheckBox(row) || !GetCheckBox(row)->isChecked() || !IsPointValid(row))
            continue;
        QTableWidgetItem const* cell = item(row, column);
        double const value = cell ? cell->text().toDouble() : 0.0;
        sum += value * value;
        ++count;
    }
    return RootMeanSquare(sum, count);
}

double CPointTable::GetForwardRMSE() const
{
    return CalculateRMSE(kColumnErrorxy);
}

double CPointTable::GetInverseRMSE() const
{
    return CalculateRMSE(kColumnErrorXY);
}

// Rows without all four coordinates are left out even with usedOnly false, so the list can be
// shorter than the table and its indexes are not row numbers.
Core::Geo::CControlPoints CPointTable::GetControlPoints(bool usedOnly) const
{
    Core::Geo::CControlPoints points;
    for (int row = 0; row < rowCount(); ++row)
    {
        bool const used = GetCheckBox(row) && GetCheckBox(row)->isChecked();
        if (!IsPointValid(row) || (usedOnly && !used))
            continue;
        Common::CVertex<double> const page(PixelOf(row, kColumnXPixel), PixelOf(row, kColumnYPixel));
        Common::CVertex<double> const world(*GetCellValue(row, kColumnXWorld), *GetCellValue(row, kColumnYWorld));
        points.emplace_back(page, world, Common::CString(item(row, kColumnName)->text()), used);
    }
    return points;
}

// A box that is in no table or in another one has no row here and is ignored. The row is switched
// before the signals, so an edit open in a row being disabled is committed before the points are
// counted.
void CPointTable::ProcessCheckboxState(CCheckTableItem* box)
{
    int const row = box->tableWidget() == this ? box->row() : -1;
    if (row < 0)
        return;
    EnableRow(row, box->isChecked());
    emit PointUsed(box->GetKey(), box->isChecked());
    emit TotalPointsUsed(GetNumberPointsUsed(), rowCount());
    emit UpdateTransform();
}

// Starts after the check box column, so a disabled row can still be switched on again.
void CPointTable::EnableRow(int row, bool enable)
{
    if (!enable && currentRow() == row)
        EndEditCurrentCell(true);
    for (int column = kColumnName; column < kColumnCount; ++column)
    {
        QTableWidgetItem* cell = item(row, column);
        if (!cell)
            continue;
        cell->setFlags(enable ? cell->flags() | Qt::ItemIsEnabled : cell->flags() & ~Qt::ItemIsEnabled);
    }
}

// Residual cells are enabled and disabled with their column but do not become editable.
void CPointTable::EnableColumn(int column, bool enable)
{
    for (int row = 0; row < rowCount(); ++row)
    {
        if (column == kColumnUsed)
        {
            if (CCheckTableItem* box = GetCheckBox(row))
                box->setEnabled(enable);
            continue;
        }
        QTableWidgetItem* cell = item(row, column);
        if (!cell)
            continue;
        Qt::ItemFlags flags = cell->flags();
        bool const editable = enable && !IsResidualColumn(column);
        flags = editable ? flags | Qt::ItemIsEditable : flags & ~Qt::ItemIsEditable;
        flags = enable ? flags | Qt::ItemIsEnabled : flags & ~Qt::ItemIsEnabled;
        cell->setFlags(flags);
    }
}

// World columns are left out and can still be edited under the lock. Clearing the selection and
// the current cell reaches the outside through OnSelectionChanged.
void CPointTable::OnLockToggled(bool locked)
{
    m_locked = locked;
    clearSelection();
    setCurrentCell(-1, -1);
    for (int column = 0; column < kColumnCount; ++column)
        if (!IsWorldColumn(column))
            EnableColumn(column, !locked);
}

void CPointTable::CommitOpenEditor()
{
    EndEditCurrentCell(true);
}

// commitData has the delegate write the text before closeEditor takes the editor away; without
// accept the typed text is dropped. NoHint keeps Qt from opening another cell.
void CPointTable::EndEditCurrentCell(bool accept)
{
    QWidget* editor = m_delegate->GetOpenEditor();
    if (!editor)
        return;
    if (accept)
        commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QList<int> CPointTable::FullySelectedRows() const
{
    QList<int> rows;
    for (QModelIndex const& index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CPointTable::DeleteSelectedPoints()
{
    QList<int> const rows = FullySelectedRows();
    if (rows.isEmpty())
    {
        Common::Photoshop::CPSMessageBox box(Common::kProductName(), kMessageDeleteWarning(),
                                             ::CMessageBoxBase::Warning, ::CMessageBoxBase::Ok,
                                             0, 0, Common::Photoshop::kPSPrefDontShowDeleteControlPoints,
                                             Common::GUI::CMessageBox::kDontShowDefaultMessage(), this);
        box.exec();
        return;
    }
    EndEditCurrentCell(false);
    // Keys are read while the row numbers still hold, then rows go from the bottom up: with rows 1
    // and 3 selected, removing 1 first would turn 3 into 2.
    QStringList keys;
    for (int row : rows)
        keys.append(GetKey(row));
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        removeRow(*it);
    emit PointDeleted(keys);
    emit UpdateTransform();
    emit TotalPointsUsed(GetNumberPointsUsed(), rowCount());
}

// Connected to both itemSelectionChanged and currentCellChanged, so one click may send the same
// set twice. An empty set tells receivers that no row is selected.
void CPointTable::OnSelectionChanged()
{
    if (m_ignoreSelectionChanged)
        return;
    PointLookup selected;
    for (int row : FullySelectedRows())
    {
        PointInfo record;
        record.m_key = GetKey(row);
        // m_used here means selected, not checked; OnPointSelected reads it the same way.
        record.m_used = true;
        selected.insert(record.m_key, record);
    }
    emit PointSelected(selected);
}

// Applies a selection made elsewhere by adding the marked rows to the present one. The flag stops
// OnSelectionChanged from sending the set back, and its former value is restored so that nested
// calls stay muted.
void CPointTable::OnPointSelected(ORV::GCP::PointLookup points)
{
    bool const ignore = m_ignoreSelectionChanged;
    m_ignoreSelectionChanged = true;
    for (int row = 0; row < rowCount(); ++row)
    {
        auto const found = points.constFind(GetKey(row));
        if (found == points.constEnd())
            continue;
        if (found->m_used)
            selectionModel()->select(model()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
        else
            clearSelection();
    }
    m_ignoreSelectionChanged = ignore;
}

// Muted while selectAll runs, so that receivers get the one complete set sent below.
void CPointTable::SelectAllPoints()
{
    bool const ignore = m_ignoreSelectionChanged;
    m_ignoreSelectionChanged = true;
    selectAll();
    m_ignoreSelectionChanged = ignore;
    PointLookup all;
    for (int row = 0; row < rowCount(); ++row)
    {
        PointInfo record;
        record.m_key = GetKey(row);
        record.m_used = true;
        all.insert(record.m_key, record);
    }
    emit PointSelected(all);
}

int CPointTable::GetTableLength() const
{
    int length = 0;
    for (int column = 0; column < columnCount(); ++column)
        length += columnWidth(column);
    return length;
}

void CPointTable::autoscaleColumns()
{
    resizeColumnsToContents();
}

void CPointTable::OnPointDataChanged()
{
    emit PointDataChanged();
}

void CPointTable::OnVerticalHeaderPressed(int)
{
    setCursor(Qt::ArrowCursor);
}

// An open edit is committed before sorting moves its row. The direction flips after each click,
// and the check box column does not sort.
void CPointTable::OnColumnClicked(int column)
{
    if (column < 0 || column >= kColumnCount)
        return;
    EndEditCurrentCell(true);
    if (column != kColumnUsed)
        sortItems(column, m_sortAscending[column] ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_sortAscending[column] = !m_sortAscending[column];
}

// Returning true ends the handling of Ctrl+A here, so the table's own select-all does not run in
// addition.
bool CPointTable::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
    {
        auto const* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier))
        {
            EndEditCurrentCell(true);
            SelectAllPoints();
            return true;
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

// The position is in viewport coordinates, as indexAt and visualRect expect. A hit needs the
// indicator itself, not just its cell, and a disabled box gives null, so mousePressEvent treats a
// press on it as an ordinary one.
CCheckTableItem* CPointTable::CheckBoxUnder(QPoint position) const
{
    QModelIndex const index = indexAt(position);
    if (!index.isValid() || index.column() != kColumnUsed)
        return nullptr;
    CCheckTableItem* const box = GetCheckBox(index.row());
    if (!box || !box->isEnabled())
        return nullptr;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return m_delegate->CheckIndicatorRect(option, index).contains(position) ? box : nullptr;
}

void CPointTable::mousePressEvent(QMouseEvent* event)
{
    QPoint const position = event->position().toPoint();
    // A press below the last row is swallowed, so the selection stays as it is.
    if (rowAt(position.y()) < 0)
    {
        event->accept();
        return;
    }
    // A press on a row's box is the box's own, as a check box's is: the row's selection stays.
    CCheckTableItem* const box = event->button() == Qt::LeftButton ? CheckBoxUnder(position) : nullptr;
    // A persistent index follows its row if rows move between press and release and turns invalid
    // if the row is removed.
    m_pressedBox = box ? QPersistentModelIndex(indexFromItem(box)) : QPersistentModelIndex();
    if (box)
    {
        CommitOpenEditor();
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

// The box is clicked only if press and release hit the same one, so dragging off it cancels the
// change.
void CPointTable::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressedBox.isValid() || event->button() != Qt::LeftButton)
    {
        QTableWidget::mouseReleaseEvent(event);
        return;
    }
    CCheckTableItem* const pressed = GetCheckBox(m_pressedBox.row());
    // Reset before the click, so that anything the click sets off finds no press pending.
    m_pressedBox = QPersistentModelIndex();
    if (pressed && CheckBoxUnder(event->position().toPoint()) == pressed)
        pressed->click();
    event->accept();
}

} // namespace ORV::GCP
