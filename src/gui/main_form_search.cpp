// The search, its UPnP rows and the controls that choose how it runs.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "discovery/search_method.h"
#include "discovery/upnp_result_step.h"
#include "gui/main_form.h"
#include "gui/widget_texts.h"
#include "ui/grid_columns.h"

namespace nodequest::gui {

SearchRequest TMainForm::searchRequest() const {
    SearchRequest request;
    request.relaySelected = RadioButton2->isChecked();
    request.relayAddress = FromQt(ComboBox1->currentText().trimmed());
    request.relayProtocol = FromQt(ComboBox2->currentText().trimmed());
    request.adapters = m_adapters;
    request.adapterIndex = ComboBox3->currentIndex();
    request.adapterText = FromQt(ComboBox3->currentText().trimmed());
    request.delay = DelayFromCaption(FromQt(Button3->text()), m_texts);
    request.project = FromQt(Proj->currentText());
    request.upnpChecked = CheckBox1->isChecked();
    request.sortColumn = m_selection.sortColumn();
    request.family.set(m_columns.familyWord);
    request.endpoints = m_options.endpoints;
    request.relayPause = m_options.relayPause;
    return request;
}

void TMainForm::Button1Click() {
    if (m_search.running() || m_deviceOperation || !m_windowReady) {
        return;
    }
    const SearchRequest request = searchRequest();
    if (ProjectIncludesUpnp(request.project) && request.upnpChecked && m_upnp.start() == 1) {
        m_upnpPending = true;
    }
    m_startupFlag = false;
    m_table.reset();
    m_table.grid.setRowCount(1);
    showGrid();
    setSearchButtons(SearchButtons{false, m_texts.item(7), false, false});
    m_search.start(request, m_log, [this](const SearchResult& result) {
        QMetaObject::invokeMethod(
            this, [this, result] { applySearchResult(result); }, Qt::QueuedConnection);
    });
}

void TMainForm::applySearchResult(const SearchResult& result) {
    m_table = result.table;
    WriteTitles(m_table.grid, GridTitles(m_catalogue, m_columns.commandFileMode, m_columns.sectionNames));
    m_foundFlag = result.outcome.found;
    m_selection.searchSorted();
    Label1->setText(ToQt(StatusText(m_table.grid, m_texts)));
    SearchButtons buttons = result.outcome.buttons;
    buttons.searchCaption = m_texts.item(buttons.searchEnabled ? item_key::kProgramName : 7);
    setSearchButtons(buttons);
    showGrid();
    StringGrid1->showSortOrder();
    StringGrid1->selectFirstRow();
    if (!result.warning.empty()) {
        showBox(BoxIcon::None, item_key::kWarning, m_texts.message(39));
    }
    if (m_upnpPending) {
        startUpnpResults();
        return;
    }
    emit searchFinished();
}

void TMainForm::startUpnpResults() {
    if (m_upnpResults.joinable()) {
        m_upnpResults.join();
    }
    m_upnpResults = std::thread([this] {
        std::vector<tComUnitInfo> records = CollectUpnpRecords(m_upnp);
        QMetaObject::invokeMethod(
            this, [this, records = std::move(records)] { applyUpnpRows(records); }, Qt::QueuedConnection);
    });
}

void TMainForm::applyUpnpRows(const std::vector<tComUnitInfo>& records) {
    m_upnpEntries = m_upnp.entries();
    const UpnpRowsOutcome outcome =
        FinishUpnpSearch(m_upnp, records, FromQt(Proj->currentText()), m_foundFlag, m_table);
    m_upnpPending = false;
    m_foundFlag = outcome.deviceCount > 0;
    Label1->setText(ToQt(StatusText(m_table.grid, m_texts)));
    setSearchButtons(
        SearchButtons{true, m_texts.item(item_key::kProgramName), outcome.firmwareButtonEnabled, true});
    showGrid();
    emit searchFinished();
}

void TMainForm::setSearchButtons(const SearchButtons& buttons) {
    Button1->setEnabled(buttons.searchEnabled);
    Button1->setText(ToQt(buttons.searchCaption));
    Button2->setEnabled(buttons.firmwareEnabled);
    Button3->setEnabled(buttons.delayEnabled);
}

void TMainForm::Button3Click() {
    const DelayCaptions captions{m_texts.item(item_key::kShort), m_texts.item(item_key::kMiddle),
                                 m_texts.item(item_key::kLong)};
    Button3->setText(ToQt(NextDelayCaption(FromQt(Button3->text()), captions)));
}

namespace {
void enableBoxes(bool relaySelected, QComboBox& relay, QComboBox& protocol, QComboBox& adapters) {
    const MethodBoxes boxes = BoxesForMethod(relaySelected);
    relay.setEnabled(boxes.relayBoxEnabled);
    protocol.setEnabled(boxes.protocolBoxEnabled);
    adapters.setEnabled(boxes.adapterSelectorEnabled);
}
}  // namespace

void TMainForm::RadioButton1Click() {
    enableBoxes(false, *ComboBox1, *ComboBox2, *ComboBox3);
}

void TMainForm::RadioButton2Click() {
    enableBoxes(true, *ComboBox1, *ComboBox2, *ComboBox3);
}

void TMainForm::RadioButton1DblClick() {
    if (!Button1->isEnabled() || !Button3->isEnabled()) {
        return;
    }
    RefreshAdapters(m_options.adapterQuery(), m_catalogue.item(item_key::kAllNetCard), m_adapters,
                    m_adapterSelector, m_log);
    fillAdapterSelector();
    showBox(BoxIcon::None, item_key::kNotice, m_texts.message(40));
}

void TMainForm::ComboBox1Exit() {
    RelayBox relay = relayBox();
    nodequest::ComboBox1Exit(relay);
    showRelayBox(relay);
}

RelayBox TMainForm::relayBox() const {
    RelayBox relay;
    relay.items.clear();
    for (int item = 0; item < ComboBox1->count(); ++item) {
        relay.items.push_back(FromQt(ComboBox1->itemText(item)));
    }
    relay.text = FromQt(ComboBox1->currentText());
    return relay;
}

void TMainForm::showRelayBox(const RelayBox& relay) {
    const QSignalBlocker blocker(ComboBox1);
    ComboBox1->clear();
    for (const std::string& item : relay.items) {
        ComboBox1->addItem(ToQt(item));
    }
    ComboBox1->setCurrentText(ToQt(relay.text));
}

}  // namespace nodequest::gui
