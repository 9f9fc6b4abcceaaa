/*
 * Lists the active document's history as rows and turns a click on a row into a played select
 * event. The click goes through Click, which plays the event, brings the list up to date with
 * Refresh and then emits Played. Refresh reads the history afresh, and m_refreshing keeps clicks
 * out while it works.
 */
#include "Host/Window/CHistoryDock.h"

#include "Host/Documents/CHostDocuments.h"
#include "Host/Window/CWindowCommands.h"
#include "Platform/Photoshop/PICodes.h"

#include <QListWidget>

namespace Host::Window
{

CHistoryDock::CHistoryDock(CHostEngine& engine, QWidget* parent)
    : QDockWidget(tr("History"), parent), m_engine(engine), m_list(new QListWidget(this))
{
    setObjectName("historyDock");
    m_list->setObjectName("historyList");
    setWidget(m_list);
    // Rows count from 0 and history entries from 1, so a click on row 0 selects entry 1.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!m_refreshing && item != nullptr)
            Click(static_cast<std::size_t>(m_list->row(item)) + 1);
    });
}

void CHistoryDock::Click(std::size_t index)
{
    CDescriptor const descriptor = CWindowCommands::SelectHistoryEntry(m_engine, index);
    m_engine.Play('slct', &descriptor, kPIDialogSilent);
    Refresh();
    emit Played();
}

void CHistoryDock::Refresh()
{
    m_refreshing = true;
    CHostDocument const* const active = m_engine.Documents().Active();
    QStringList names;
    if (active != nullptr)
        for (std::size_t index = 1; index <= active->history.Count(); ++index)
        {
            CHistory::State const* entry = active->history.At(index);
            names << (entry->snapshot ? tr("Snapshot: %1") : QStringLiteral("%1")).arg(QString::fromStdString(entry->name));
        }
    // The rows are replaced only when a name or the count differs; a mere move of the current
    // entry just restyles the items already there.
    bool same = m_list->count() == names.size();
    for (int row = 0; same && row < names.size(); ++row)
        same = m_list->item(row)->text() == names.at(row);
    if (!same)
    {
        m_list->clear();
        m_list->addItems(names);
    }
    // CurrentIndex is 1-based, so entry 3 is row 2; with no document -1 stands for no row.
    int const current = active != nullptr ? static_cast<int>(active->history.CurrentIndex()) - 1 : -1;
    for (int row = 0; row < m_list->count(); ++row)
    {
        QFont font = m_list->item(row)->font();
        font.setBold(row == current);
        m_list->item(row)->setFont(font);
        // States after the current one are the undone ones: drawn greyed.
        m_list->item(row)->setForeground(row > current ? palette().color(QPalette::Disabled, QPalette::Text) : palette().color(QPalette::Text));
    }
    m_list->setCurrentRow(current);
    m_refreshing = false;
}

} // namespace Host::Window
