// The grid's context menu and the commands that need no network exchange: detail, browse, export.
#include <QAction>
#include <QCoreApplication>
#include <QStandardPaths>

#include "gui/form_info.h"
#include "gui/main_form.h"
#include "gui/onvif_detail_form.h"
#include "gui/upnp_detail_form.h"
#include "gui/widget_texts.h"
#include "platform/utf8_path.h"
#include "platform/web_page.h"
#include "ui/browse_address.h"
#include "ui/csv_export.h"
#include "ui/grid_lookup.h"
#include "ui/grid_menu.h"

namespace nodequest::gui {

void TMainForm::onMenuOpening() {
    const GridMenuState state =
        GridMenuRules(m_table.devices, m_table.grid, m_selection.currentRow(), m_selection.selected().size(),
                      m_texts, m_columns.commandFileMode, m_columns.buttonCaption);
    m_detailAction->setEnabled(state.infoEnabled);
    m_browseAction->setEnabled(state.browseEnabled);
    m_networkSetupAction->setEnabled(state.networkSetupEnabled);
    m_networkSetupAction->setText(ToQt(state.networkSetupCaption));
    m_softwareUpgradeAction->setVisible(state.softwareUpgradeVisible);
    m_configUploadAction->setVisible(state.configUploadVisible);
    m_restartAction->setVisible(state.restartVisible);
    m_factoryDefaultAction->setVisible(state.factoryDefaultVisible);
    m_getConfigAction->setVisible(state.getConfigVisible);
    m_getConfigAction->setEnabled(state.getConfigEnabled);
    if (state.getConfigVisible) {
        m_getConfigAction->setText(ToQt(state.getConfigCaption));
    }
    m_exportAction->setVisible(state.exportVisible);
    m_exportReportAction->setVisible(state.exportVisible);
    m_checkPasswordsAction->setVisible(state.restartVisible);
    m_checkPasswordsListAction->setVisible(state.restartVisible);
    m_compareAction->setVisible(state.exportVisible);
    m_setTimeAction->setVisible(state.cameraCommandsVisible);
    m_showSnapshotsAction->setVisible(state.cameraCommandsVisible);
    m_changePasswordAction->setVisible(state.cameraCommandsVisible);
}

void TMainForm::onDetailInfo() {
    const int row = m_selection.currentRow();
    if (m_table.grid.rowCount() < row) {
        return;
    }
    for (const tComUnitInfo* record : RecordsOfRow(m_table.devices, m_table.grid, row)) {
        if (fieldText(record->proj) == kOnvifProject) {
            const std::string ip(fieldText(record->ip));
            for (const OnvifRow& onvif : m_onvifRows) {
                if (onvif.ip == ip) {
                    const std::string& port = m_table.grid.cell(kColPort, row);
                    showOnvifDetail(
                        onvif, {ip, m_table.grid.cell(kColMac, row), OnvifServiceUrl(m_onvifRows, ip, port)});
                }
            }
            continue;
        }
        if (IsUpnpRow(m_table.grid, row)) {
            const std::string ip(fieldText(record->ip));
            for (const UpnpEntry& entry : m_upnpEntries) {
                if (entry.text(kUpnpPresentationUrl).find(ip) != std::string::npos) {
                    TForm1(entry, m_languages, m_language, m_texts, this).exec();
                }
            }
            continue;
        }
        m_log.printf("%s\n", m_table.grid.cell(kColIp, row).c_str());
        TFormInfo(*record, m_languages, m_language, m_texts, this).exec();
    }
}

void TMainForm::onBrowse() {
    const std::optional<tRowSelected> released = m_selection.lastReleasedCell();
    const int row = m_selection.currentRow();
    qDebug("DRow:%d, In Browser1Click", released ? released->row : 0);
    if (m_table.grid.rowCount() < row || !released || released->row <= 0) {
        return;
    }
    const std::vector<const tComUnitInfo*> records = RecordsOfRow(m_table.devices, m_table.grid, row);
    if (records.empty()) {
        return;
    }
    const QString address = ToQt(BrowseAddress(*records.front()));
    const bool opened = m_options.openAddress ? m_options.openAddress(address) : OpenWebPage(FromQt(address));
    if (!opened) {
        showBox(BoxIcon::Warning, item_key::kWarning,
                m_texts.message(message_key::kNoWebBrowser) + "\n" + FromQt(address));
    }
}

void TMainForm::onExportCsv() {
    std::filesystem::path folder = m_options.exportFolder;
    if (folder.empty()) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        folder = CsvExportFolder(PathFromUtf8(FromQt(QCoreApplication::applicationDirPath())),
                                 PathFromUtf8(FromQt(documents)));
    }
    const QString proposed = ToQt(Utf8FromPath(CsvExportPath(folder, std::time(nullptr))));
    const QString chosen = m_options.saveFile(this, m_exportAction->text(), proposed, "CSV (*.csv)");
    if (chosen.isEmpty()) {
        return;
    }
    const std::filesystem::path file = PathFromUtf8(FromQt(chosen));
    if (!ExportCsv(file, m_table.grid, m_catalogue, m_log)) {
        showBox(BoxIcon::None, item_key::kWarning, m_texts.message(message_key::kExportFailed));
        return;
    }
    showBox(BoxIcon::None, item_key::kNotice,
            m_texts.message(message_key::kExportFinished) + "\n" + Utf8FromPath(file));
}

}  // namespace nodequest::gui
