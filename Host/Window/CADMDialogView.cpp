/*
 * Mirrors one dialog of the model as Qt widgets and turns the person's input back into calls on
 * the model. Sync() is the centre: it runs from the constructor and after clicks, picks and
 * closing, finds or makes a widget for each item and copies the model's state into it. Widgets are
 * keyed by item reference, and the handlers pass on that reference or look the dialog up again
 * instead of keeping model data. m_syncing is set while Sync() writes to the widgets, so that
 * moves and picks it causes are not taken for the person's.
 */
#include "Host/Window/CADMDialogView.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace Host::Window
{

namespace
{

QString ToQt(std::u16string const& text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// QRect's two-point constructor counts the second corner as inside, while right and bottom lie
// just outside. Left 10 and right 30 become columns 10 to 29, a width of 20.
QRect ToQt(ADMRect const& rect)
{
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

// The dialog manager's small system font: the resources' rectangles are laid out for its size.
constexpr int kSmallSystemFontPixels = 10;

// Matches a part of the type's name, so all types that contain it are drawn by the same kind of
// widget.
bool HasType(_Opaque_ADMItem const& item, char const* part)
{
    return item.type.find(part) != std::string::npos;
}

// The entries of a pop-up or list, and the active one (-1 for none).
QStringList EntryTexts(_Opaque_ADMList const* list, int& active)
{
    QStringList texts;
    active = -1;
    if (list == nullptr)
        return texts;
    for (std::size_t at = 0; at < list->entries.size(); ++at)
    {
        _Opaque_ADMEntry const& entry = *list->entries[at];
        // A separator keeps its place as a "-" row, so a widget's row number is also the entry's
        // index, which PickEntry relies on.
        texts << (entry.separator ? QStringLiteral("-") : ToQt(entry.text));
        // If several entries are marked active, the last one wins.
        if (entry.active)
            active = static_cast<int>(at);
    }
    return texts;
}

} // namespace

CADMDialogView::CADMDialogView(CADMModel& model, ADMDialogRef dialog, PictureFinder pictures, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_model(model), m_dialog(dialog), m_pictures(std::move(pictures))
{
    // The object name is set once from the model. If the dialog is not there, the view stays
    // unnamed and the Sync() below draws nothing.
    if (_Opaque_ADMDialog const* live = m_model.FindDialog(dialog))
        setObjectName(QString::fromStdString("adm:" + live->name));
    setFont(SmallSystemFont());
    Sync();
}

QFont CADMDialogView::SmallSystemFont()
{
    QFont font;
    font.setPixelSize(kSmallSystemFontPixels);
    return font;
}

QString CADMDialogView::FittedText(QString const& text, QFontMetrics const& metrics, int width)
{
    return metrics.horizontalAdvance(text) <= width ? text : metrics.elidedText(text, Qt::ElideRight, width);
}

// The tip comes first and the whole text on a line below it. A tip that already contains the text
// is left alone, so nothing is told twice.
QString CADMDialogView::TipWithWholeText(QString const& tip, QString const& text)
{
    if (tip.contains(text))
        return tip;
    return tip.isEmpty() ? text : tip + QLatin1Char('\n') + text;
}

// A picture without ID and name, a missing finder, an empty path and a file that does not exist
// all give a null icon, which callers test with isNull().
QIcon CADMDialogView::PictureOf(SADMPictureID const& picture) const
{
    if (picture.id == 0 && picture.name.empty())
        return QIcon();
    std::string const path = m_pictures ? m_pictures(picture.id, picture.name) : std::string();
    return path.empty() || !QFile::exists(QString::fromStdString(path)) ? QIcon() : QIcon(QString::fromStdString(path));
}

// Chooses the widget by the item's type and connects its input; bounds, text and state are left to
// SyncItem. The widget is a child of this view.
QWidget* CADMDialogView::MakeWidget(_Opaque_ADMItem const& item)
{
    // The item's own address serves as its reference, both as key in m_widgets and in calls to the
    // model, which take it without const.
    ADMItemRef const ref = const_cast<_Opaque_ADMItem*>(&item);
    QWidget* widget = nullptr;
    if (HasType(item, "Check"))
    {
        auto* box = new QCheckBox(this);
        // Qt sends clicked for the person's click but not for setChecked(), so SyncItem cannot set
        // this off. Qt has already toggled the box by now; Sync() puts it back to what the model
        // says.
        connect(box, &QCheckBox::clicked, this, [this, ref] { m_model.ClickItem(ref); Sync(); });
        widget = box;
    }
    else if (HasType(item, "Radio"))
    {
        auto* radio = new QRadioButton(this);
        // All items share one parent, so Qt's own exclusion would treat every radio button of the
        // dialog as one group. The model alone decides which are on.
        radio->setAutoExclusive(false);
        connect(radio, &QRadioButton::clicked, this, [this, ref] { m_model.ClickItem(ref); Sync(); });
        widget = radio;
    }
    else if (item.type == kADMTextPushButtonType || item.type == kADMPicturePushButtonType)
    {
        auto* button = item.type == kADMPicturePushButtonType ? static_cast<QAbstractButton*>(new QToolButton(this))
                                                              : static_cast<QAbstractButton*>(new QPushButton(this));
        connect(button, &QAbstractButton::clicked, this, [this, ref] { m_model.ClickItem(ref); Sync(); });
        widget = button;
    }
    else if (item.type == kADMPopupMenuType)
    {
        auto* popup = new QComboBox(this);
        // activated comes only from the person's choice, not from setCurrentIndex(), and also when
        // the same entry is picked again.
        connect(popup, QOverload<int>::of(&QComboBox::activated), this, [this, ref](int index) { PickEntry(ref, index); });
        widget = popup;
    }
    else if (item.type == kADMListBoxType)
    {
        auto* list = new QListWidget(this);
        connect(list, &QListWidget::itemClicked, this, [this, ref, list](QListWidgetItem* entry) { PickEntry(ref, list->row(entry)); });
        widget = list;
    }
    else
        // Static texts and pictures, frames, and the plug-ins' own user items (drawn by them).
        widget = new QLabel(this);
    widget->setObjectName(QStringLiteral("admItem%1").arg(item.id));
    return widget;
}

void CADMDialogView::PickEntry(ADMItemRef item, int index)
{
    if (m_syncing)
        return;
    _Opaque_ADMItem* live = m_model.FindItem(item);
    // The index refers to the rows the widget showed, so it is checked against the entries the
    // list has now.
    if (live == nullptr || !live->list || index < 0 || index >= static_cast<int>(live->list->entries.size()))
        return;
    _Opaque_ADMEntry& entry = *live->list->entries[static_cast<std::size_t>(index)];
    if (!entry.enabled || entry.separator)
        return;
    // One pass sets the picked entry and clears all others, so exactly one is active afterwards.
    for (auto const& other : live->list->entries)
        other->active = other.get() == &entry;
    // The entries are already changed when the notification goes out, so its receiver finds the
    // new choice. Sync() follows to show whatever the receiver changed in turn.
    m_model.NotifyItem(item, kADMUserChangedNotifier);
    Sync();
}

void CADMDialogView::SyncItem(_Opaque_ADMItem const& item, QWidget& widget)
{
    QString const text = ToQt(item.text);
    widget.setGeometry(ToQt(item.bounds));
    widget.setVisible(item.visible);
    widget.setEnabled(item.enabled);
    // A tip needs both the item's and the model's consent; otherwise the empty string removes one
    // set earlier.
    QString const tip = item.tipEnabled && m_model.ToolTipsEnabled() ? ToQt(item.tip) : QString();
    widget.setToolTip(tip);
    if (auto* button = qobject_cast<QAbstractButton*>(&widget))
    {
        button->setText(text);
        bool const checkable = qobject_cast<QCheckBox*>(button) != nullptr || qobject_cast<QRadioButton*>(button) != nullptr;
        // A push button is checkable only while its item is active, which lets it look pressed.
        // When the item turns inactive, setCheckable(false) also clears the pressed state, so
        // setChecked() is not needed then.
        button->setCheckable(checkable || item.active);
        if (checkable || item.active)
            button->setChecked(item.active);
        // The disabled picture comes before the selected one, and each counts only with an ID
        // other than 0. A disabled, active item with selected picture 5 and no disabled picture
        // therefore shows 5.
        SADMPictureID const& picture = !item.enabled && item.disabledPicture.id != 0 ? item.disabledPicture
                                       : item.active && item.selectedPicture.id != 0 ? item.selectedPicture
                                                                                      : item.picture;
        QIcon const icon = PictureOf(picture);
        // A null icon is set as well, so a picture the item no longer has disappears.
        button->setIcon(icon);
        if (!icon.isNull())
            button->setIconSize(ToQt(item.bounds).size());
    }
    else if (auto* popup = qobject_cast<QComboBox*>(&widget))
    {
        int active = -1;
        QStringList const texts = EntryTexts(item.list.get(), active);
        QStringList shown;
        for (int at = 0; at < popup->count(); ++at)
            shown << popup->itemText(at);
        // The entries are filled in again only when their texts differ. The active entry is set
        // every time, since it can change alone and clear() loses it; -1 leaves none chosen.
        if (shown != texts)
        {
            popup->clear();
            popup->addItems(texts);
        }
        popup->setCurrentIndex(active);
    }
    else if (auto* list = qobject_cast<QListWidget*>(&widget))
    {
        int active = -1;
        QStringList const texts = EntryTexts(item.list.get(), active);
        QStringList shown;
        for (int at = 0; at < list->count(); ++at)
            shown << list->item(at)->text();
        // Rebuilding an unchanged list on every Sync() would throw away its scroll position.
        if (shown != texts)
        {
            list->clear();
            list->addItems(texts);
        }
        list->setCurrentRow(active);
    }
    else if (auto* label = qobject_cast<QLabel*>(&widget))
    {
        // A picture takes the place of the text: a QLabel shows one or the other, and setting
        // either drops the other.
        QIcon const icon = PictureOf(item.picture);
        if (!icon.isNull())
            label->setPixmap(icon.pixmap(ToQt(item.bounds).size()));
        else
        {
            // What does not fit the item's rectangle is cut short, and its tip tells the whole text.
            QString const fitted = FittedText(text, label->fontMetrics(), label->contentsRect().width());
            label->setText(fitted);
            // This replaces the plain tip set above, even where the item's tips are off; a text
            // that fits keeps the plain tip.
            if (fitted != text)
                label->setToolTip(TipWithWholeText(tip, text));
        }
    }
}

// Makes the fly-out button when the dialog first has a menu item and deletes it when it has none.
// The pointer is then reset to null, so that a later menu item gets a new button.
void CADMDialogView::SyncMenuButton(_Opaque_ADMDialog const& dialog)
{
    if (!dialog.menuItem)
    {
        delete m_menuButton;
        m_menuButton = nullptr;
        return;
    }
    if (m_menuButton == nullptr)
    {
        auto* button = new QToolButton(this);
        button->setObjectName("admMenuButton");
        button->setText(QStringLiteral("\u25B8"));
        connect(button, &QToolButton::clicked, this, [this, button] {
            // The dialog is looked up at each click, because the reference SyncMenuButton was
            // given may no longer hold by then. The menu is built anew from the entries of that
            // moment.
            _Opaque_ADMDialog const* live = m_model.FindDialog(m_dialog);
            if (live == nullptr || !live->menuItem || !live->menuItem->list)
                return;
            QMenu menu;
            auto const& entries = live->menuItem->list->entries;
            for (std::size_t at = 0; at < entries.size(); ++at)
            {
                if (entries[at]->separator)
                {
                    menu.addSeparator();
                    continue;
                }
                QAction* action = menu.addAction(ToQt(entries[at]->text));
                action->setEnabled(entries[at]->enabled);
                // The action carries the entry's index with separators counted: for an entry, a
                // separator and a second entry, the second one carries 2.
                action->setData(static_cast<int>(at));
            }
            // Opens below the button's lower left corner and waits; null means the menu was
            // dismissed without a choice.
            QAction const* chosen = menu.exec(button->mapToGlobal(QPoint(0, button->height())));
            if (chosen != nullptr)
            {
                m_model.PickMenuEntry(m_dialog, chosen->data().toInt());
                Sync();
            }
        });
        m_menuButton = button;
    }
    m_menuButton->setGeometry(ToQt(dialog.menuItem->bounds));
    m_menuButton->setVisible(dialog.menuItem->visible);
    m_menuButton->setEnabled(dialog.menuItem->enabled);
}

bool CADMDialogView::Sync()
{
    _Opaque_ADMDialog const* dialog = m_model.FindDialog(m_dialog);
    // A dialog being destroyed counts as gone. The widgets are left as they were, and m_syncing is
    // not yet set, so this early return leaves it clear.
    if (dialog == nullptr || dialog->destroying)
        return false;
    m_syncing = true;
    setWindowTitle(ToQt(dialog->title));
    QRect const bounds = ToQt(dialog->bounds);
    if (geometry() != bounds)
        setGeometry(bounds);
    setEnabled(dialog->enabled);
    // Widgets still in use move from m_widgets to kept, so what remains in m_widgets belongs to
    // items that are gone. With A and B before and B and C now, B is reused, C is made and A is
    // deleted.
    std::map<ADMItemRef, QWidget*> kept;
    for (auto const& item : dialog->items)
    {
        ADMItemRef const ref = item.get();
        auto const found = m_widgets.find(ref);
        QWidget* widget = found != m_widgets.end() ? found->second : MakeWidget(*item);
        if (found != m_widgets.end())
            m_widgets.erase(found);
        SyncItem(*item, *widget);
        kept[ref] = widget;
    }
    for (auto const& [ref, widget] : m_widgets)
        delete widget;
    m_widgets = std::move(kept);
    SyncMenuButton(*dialog);
    // Shown last, so that the window appears with its items already in place.
    setVisible(dialog->visible);
    m_syncing = false;
    return true;
}

QWidget* CADMDialogView::WidgetOf(int32_t itemID) const
{
    // The ID is read from the model through the reference, so a widget whose item has gone since
    // the last Sync() is passed over.
    for (auto const& [ref, widget] : m_widgets)
        if (_Opaque_ADMItem const* item = m_model.FindItem(ref); item != nullptr && item->id == itemID)
            return widget;
    return nullptr;
}

void CADMDialogView::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Moves that Sync() makes, and those of a hidden window, are not the person's.
    if (m_syncing || !isVisible())
        return;
    // The dialog's bounds are its content's, without the window frame.
    QPoint const at = geometry().topLeft();
    _Opaque_ADMDialog const* dialog = m_model.FindDialog(m_dialog);
    // Comparing positions also stops a move event that arrives after Sync() has ended from sending
    // the model a position it already has.
    if (dialog != nullptr && (dialog->bounds.left != at.x() || dialog->bounds.top != at.y()))
        m_model.MoveDialog(m_dialog, at.x(), at.y());
}

void CADMDialogView::closeEvent(QCloseEvent* event)
{
    // The person closes the palette: the dialog manager hides it (the plug-in hears it hidden).
    event->ignore();
    if (!m_syncing)
        m_model.ShowDialog(m_dialog, false);
    // As the event is ignored, Qt does not close the window itself; it is hidden here, when Sync()
    // applies the model's visible flag.
    Sync();
}

} // namespace Host::Window
