// The software upgrade and configuration upload commands of the grid's context menu.
#include "deviceops/upgrade_selection.h"
#include "deviceops/upload_texts.h"
#include "gui/main_form.h"
#include "gui/software_upgrade_form.h"
#include "gui/widget_texts.h"

namespace nodequest::gui {

void TMainForm::onSoftwareUpgrade() {
    openUpgradeDialog(UploadKind::Firmware);
}

void TMainForm::onConfigFileUpload() {
    openUpgradeDialog(UploadKind::Configuration);
}

void TMainForm::openUpgradeDialog(UploadKind kind) {
    // The grid waits while firmware goes out; a configuration upload leaves it usable.
    const bool holdGrid = kind == UploadKind::Firmware;
    if (holdGrid) {
        m_grid->setEnabled(false);
    }
    {  // the dialog clears the selection as it goes, before the grid takes clicks again
        TSoftwareUpgradeForm dialog(
            *this, kind,
            {m_options.chooseFile, m_options.upgradeTick, m_options.versionPoll, m_options.rebootTimeout},
            this);
        if (m_selection.selected().size() >= 2) {
            const std::vector<UpgradeTarget> targets =
                SelectedUpgradeTargets(m_table.devices, m_table.grid, m_selection.selected());
            dialog.setSelectedList(targets);
            if (m_options.questions(this, BoxIcon::Information, ToQt(m_texts.item(item_key::kWarning)),
                                    ToQt(SeveralDevicesQuestion(targets.size(), LookupIn(m_texts))))) {
                dialog.exec();
            }
        } else {
            dialog.setOneDevice(RowUpgradeTarget(m_table.devices, m_table.grid, m_selection.currentRow()));
            dialog.exec();
        }
    }
    if (holdGrid) {
        m_grid->setEnabled(true);
    }
}

}  // namespace nodequest::gui
