#pragma once

#include "Platform/Kozavir/CDataSource.h"

#include <string>
#include <vector>

class QDialog;
class QListWidget;
class QPushButton;
class QWidget;

namespace Kozavir::QtDialogs
{

// The data-source editor: lists the data source's coordinate systems and datums (as the object
// mask asks) and lets the user remove custom systems; accepted changes are written to the custom
// file. Runs through CDialogRunner.
class CDataSourceEditor
{
public:
    // Object kinds of the mask.
    static constexpr unsigned int kObjectCoordSys = 0x1;
    static constexpr unsigned int kObjectDatum = 0x2;

    // Decides whether a system is listed; null lists every one.
    using FilterCallback = bool (*)(void* userData, DS::CSystemEntry const& entry);

    CDataSourceEditor(DS::CDataSource* dataSource, unsigned int objectMask, QWidget* parent,
                      char const* title, bool modal, void* userData, FilterCallback filter,
                      std::string const& selectedCode, std::string const& helpTopic, int objectType,
                      bool readOnly);
    ~CDataSourceEditor();
    CDataSourceEditor(CDataSourceEditor const&) = delete;
    CDataSourceEditor& operator=(CDataSourceEditor const&) = delete;

    // Runs the editor; the dialog's result. Without a data source nothing is shown (Rejected);
    // without a dialog runner it is answered at once, unattended, and changes nothing.
    // A custom file that cannot be written throws CKozavirError.
    int Show();

    // The texts of the list rows, in order (what the user sees).
    std::vector<std::wstring> GetListedEntries() const;

    static constexpr char kDialogName[] = "dataSourceEditor";
    static constexpr char kListName[] = "dataSourceList";
    static constexpr char kRemoveButtonName[] = "removeCustomSystemButton";

private:
    void BuildDialog();
    void FillList();
    void RemoveSelected();
    void ApplyChanges();

    DS::CDataSource* m_dataSource;
    unsigned int m_objectMask;
    QWidget* m_parent;
    std::string m_title;
    bool m_modal;
    void* m_userData;
    FilterCallback m_filter;
    std::string m_selectedCode;
    bool m_readOnly;
    std::vector<std::wstring> m_removedCodes;
    QDialog* m_dialog = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_removeButton = nullptr;
};

} // namespace Kozavir::QtDialogs
