#include "Host/Window/CLayersDock.h"

#include "Host/Documents/CHostDocuments.h"
#include "Host/Engine/CReference.h"
#include "Host/Engine/CValue.h"
#include "Platform/Photoshop/PICodes.h"

#include <QListWidget>

namespace Host::Window
{

namespace
{
constexpr int kLayerIdRole = Qt::UserRole + 1;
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
        for (int32_t index = layers.Count(); index >= (layers.HasBackground() ? 0 : 1); --index)
        {
            CHostLayer const* layer = layers.At(index);
            std::string const name = index == 0 ? layers.BackgroundName() : layer->name;
            bool const visible = index == 0 ? layers.BackgroundVisible() : layer->visible;
            auto* item = new QListWidgetItem((visible ? QStringLiteral("\u25C9 ") : QStringLiteral("\u25CB ")) + QString::fromStdString(name), m_list);
            item->setData(kLayerIdRole, layers.IDAt(index));
            if (index == target)
                m_list->setCurrentItem(item);
        }
    }
    m_refreshing = false;
}

} // namespace Host::Window
