/*
 * Fills a list with the active document's layers and turns a click on a row into a played select
 * event. A row carries its layer's ID, so the click names the layer by ID and not by row number,
 * which the skipped group ends would put out of step. After the event the list is refilled, then
 * Played is emitted.
 */
#include "Host/Window/CLayersDock.h"

#include "Host/Documents/CHostDocuments.h"
#include "Host/Engine/CReference.h"
#include "Host/Engine/CValue.h"
#include "Platform/Photoshop/PICodes.h"

#include <QListWidget>

#include <algorithm>

namespace Host::Window
{

namespace
{
constexpr int kLayerIdRole = Qt::UserRole + 1;
// The spaces a layer inside a group is moved in by, for each group it is in.
constexpr int kIndentPerDepth = 4;
}

CLayersDock::CLayersDock(CHostEngine& engine, QWidget* parent)
    : QDockWidget(tr("Layers"), parent), m_engine(engine), m_list(new QListWidget(this))
{
    setObjectName("layersDock");
    m_list->setObjectName("layersList");
    setWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (m_refreshing || item == nullptr)
            return;
        CReference layer;
        // The ID must be read before Refresh, whose clear deletes the clicked item.
        layer.Append(CReference::Part::Identifier('Lyr ', item->data(kLayerIdRole).toUInt()));
        CDescriptor descriptor;
        descriptor.Put('null', CValue::Reference(layer));
        m_engine.Play('slct', &descriptor, kPIDialogSilent);
        Refresh();
        emit Played();
    });
}

void CLayersDock::Refresh()
{
    m_refreshing = true;
    m_list->clear();
    CHostDocument const* const active = m_engine.Documents().Active();
    if (active != nullptr && active->content)
    {
        CLayerStack const& layers = active->content->layers;
        int32_t const target = layers.TargetIndex();
        // From the top: a group's start comes above its layers and its end marker below them.
        int depth = 0;
        // Index 0 is the background, visited only when there is one.
        for (int32_t index = layers.Count(); index >= (layers.HasBackground() ? 0 : 1); --index)
        {
            CHostLayer const* layer = index == 0 ? nullptr : layers.At(index);
            if (layer != nullptr && layer->kind == CHostLayer::EKind::eGroupEnd)
            {
                // The floor of 0 keeps a group end without a start from making the indent
                // negative.
                depth = std::max(depth - 1, 0);
                continue;
            }
            std::string const name = index == 0 ? layers.BackgroundName() : layer->name;
            bool const visible = index == 0 ? layers.BackgroundVisible() : layer->visible;
            auto* item = new QListWidgetItem(RowText(name, visible, depth), m_list);
            item->setData(kLayerIdRole, layers.IDAt(index));
            if (index == target)
                m_list->setCurrentItem(item);
            // Raised after the group's own row is made: a group at depth 0 has its layers at depth
            // 1, four spaces in.
            if (layer != nullptr && layer->kind == CHostLayer::EKind::eGroupStart)
                ++depth;
        }
    }
    m_refreshing = false;
}

QString CLayersDock::RowText(std::string const& name, bool visible, int depth)
{
    // The mark comes before the indent, so the marks of nested layers stay in one column.
    return (visible ? QStringLiteral("\u25C9 ") : QStringLiteral("\u25CB ")) + QString(depth * kIndentPerDepth, QLatin1Char(' ')) +
           QString::fromStdString(name);
}

} // namespace Host::Window
