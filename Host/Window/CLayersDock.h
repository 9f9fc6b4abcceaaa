#pragma once

#include "Host/Engine/CHostEngine.h"

#include <QDockWidget>
#include <QString>

#include <string>

class QListWidget;

namespace Host::Window
{

// The Layers palette of the active document, the top layer first and the background last, the
// target layer selected; the layers of a group are indented below it and the marker that ends the
// group is not listed. A click on a layer plays the editor's select of that layer.
class CLayersDock : public QDockWidget
{
    Q_OBJECT
public:
    CLayersDock(CHostEngine& engine, QWidget* parent);

    void Refresh();

signals:
    // An event was played from the palette: the rest of the window shows its outcome.
    void Played();

public:
    QListWidget* List() const { return m_list; }

private:
    // A layer's row: its visibility mark, then its name indented by the groups it is in.
    static QString RowText(std::string const& name, bool visible, int depth);

    CHostEngine& m_engine;
    QListWidget* m_list;
    bool m_refreshing = false;
};

} // namespace Host::Window
