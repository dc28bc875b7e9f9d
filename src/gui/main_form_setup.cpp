// "Network Setup" from the grid: one device's dialog, or the batch dialog for several selected rows.
#include "gui/group_ip_setup_form.h"
#include "gui/main_form.h"
#include "gui/net_form.h"
#include "ui/grid_lookup.h"

namespace nodequest::gui {
namespace {

// The grid stays disabled while the command runs, whichever way it ends.
class DisabledWhileAlive {
  public:
    explicit DisabledWhileAlive(QWidget& widget) : m_widget(widget) { m_widget.setEnabled(false); }
    ~DisabledWhileAlive() { m_widget.setEnabled(true); }

  private:
    QWidget& m_widget;
};

}  // namespace

void TMainForm::onNetworkSetup() {
    const DisabledWhileAlive disabled(*m_grid);
    const std::vector<tRowSelected>& selected = m_selection.selected();
    if (selected.size() < 2) {
        const int row = m_selection.currentRow();
        if (row < 1 || row >= m_table.grid.rowCount() || IsUpnpRow(m_table.grid, row)) {
            return;
        }
        const std::vector<const tComUnitInfo*> records = RecordsOfRow(m_table.devices, m_table.grid, row);
        if (records.empty()) {
            return;
        }
        m_log.printf("%s\n", m_table.grid.cell(kColIp, row).c_str());
        // The dialog works on its own copy of the record: Apply may replace the device list.
        TNetForm(*this, *records.front()).exec();
        return;
    }
    std::vector<tComUnitInfo> chosen;
    for (const tRowSelected& entry : selected) {
        const std::vector<const tComUnitInfo*> records =
            RecordsOfRow(m_table.devices, m_table.grid, entry.row);
        if (!records.empty()) {
            chosen.push_back(*records.front());
        }
    }
    TGroupIpSetupForm(*this, chosen).exec();
}

}  // namespace nodequest::gui
