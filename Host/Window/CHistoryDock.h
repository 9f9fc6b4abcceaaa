#pragma once

#include "Host/Engine/CHostEngine.h"

#include <QDockWidget>

class QListWidget;

namespace Host::Window
{

// The History palette of the active document: its snapshots, then its states, oldest first, the
// current entry selected. A click on an entry plays the editor's select of that History entry.
class CHistoryDock : public QDockWidget
{
    Q_OBJECT
public:
    CHistoryDock(CHostEngine& engine, QWidget* parent);

    void Refresh();

signals:
    // An event was played from the palette: the rest of the window shows its outcome.
    void Played();

public:
    QListWidget* List() const { return m_list; }
    // The entry at the 1-based palette index clicked.
    void Click(std::size_t index);

private:
    CHostEngine& m_engine;
    QListWidget* m_list;
    bool m_refreshing = false;
};

} // namespace Host::Window
