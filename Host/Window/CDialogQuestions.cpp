#include "Host/Window/CDialogQuestions.h"

#include "Host/Documents/CDocumentContent.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

namespace Host::Window
{

namespace
{
constexpr int kLargestSide = 30000;
constexpr char const kImageFilter[] = "Images (*.tif *.tiff *.png *.jpg *.jpeg);;All files (*)";
} // namespace

std::optional<IWindowQuestions::SSize> CDialogQuestions::AskSize(std::string const& title, SSize const& start)
{
    QDialog dialog(m_parent);
    dialog.setObjectName("sizeQuestion");
    dialog.setWindowTitle(QString::fromStdString(title));
    auto* layout = new QFormLayout(&dialog);
    auto* width = new QSpinBox(&dialog);
    auto* height = new QSpinBox(&dialog);
    for (QSpinBox* side : {width, height})
    {
        side->setRange(1, kLargestSide);
        side->setSuffix(QObject::tr(" pixels"));
    }
    width->setValue(start.width > 0 ? start.width : 640);
    height->setValue(start.height > 0 ? start.height : 480);
    layout->addRow(QObject::tr("Width:"), width);
    layout->addRow(QObject::tr("Height:"), height);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted || !CDocumentContent::IsAcceptableSize(width->value(), height->value()))
        return std::nullopt;
    return SSize{width->value(), height->value()};
}

std::optional<std::string> CDialogQuestions::AskOpenPath()
{
    QString const path = QFileDialog::getOpenFileName(m_parent, QObject::tr("Open"), QString(), kImageFilter);
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> CDialogQuestions::AskSavePath(std::string const& start)
{
    QString const path = QFileDialog::getSaveFileName(m_parent, QObject::tr("Save As"), QString::fromStdString(start), kImageFilter);
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

IWindowQuestions::ESaveChanges CDialogQuestions::AskSaveChanges(std::string const& title)
{
    QMessageBox box(QMessageBox::Warning, QObject::tr("Save Changes"),
                    QObject::tr("Save changes to the document \"%1\" before closing?").arg(QString::fromStdString(title)), QMessageBox::NoButton,
                    m_parent);
    box.setObjectName("saveChangesQuestion");
    box.setInformativeText(QObject::tr("If you don't save, your changes will be lost."));
    QPushButton* const save = box.addButton(QObject::tr("Save"), QMessageBox::AcceptRole);
    QPushButton* const dontSave = box.addButton(QObject::tr("Don't Save"), QMessageBox::DestructiveRole);
    QPushButton* const cancel = box.addButton(QObject::tr("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return ESaveChanges::eSave;
    if (box.clickedButton() == dontSave)
        return ESaveChanges::eDontSave;
    return ESaveChanges::eCancel;
}

} // namespace Host::Window
