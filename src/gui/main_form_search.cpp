// The search, its UPnP rows and the controls that choose how it runs.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "discovery/onvif_adapters.h"
#include "discovery/search_method.h"
#include "discovery/upnp_result_step.h"
#include "gui/main_form.h"
#include "gui/widget_texts.h"
#include "ui/grid_columns.h"

namespace nodequest::gui {

SearchRequest TMainForm::searchRequest() const {
    SearchRequest request;
    request.relaySelected = m_relayRadio->isChecked();
    request.relayAddress = FromQt(m_relayAddressBox->currentText().trimmed());
    request.relayProtocol = FromQt(m_relayProtocolBox->currentText().trimmed());
    request.adapters = m_adapters;
    request.adapterIndex = m_adapterBox->currentIndex();
    request.adapterText = FromQt(m_adapterBox->currentText().trimmed());
    request.delay = DelayFromCaption(FromQt(m_delayButton->text()), m_texts);
    request.project = FromQt(m_projectBox->currentText());
    request.upnpChecked = m_upnpCheck->isChecked();
    request.onvifChecked = m_onvifCheck->isChecked();
    request.sortColumn = m_selection.sortColumn();
    request.family.set(m_columns.familyWord);
    request.endpoints = m_options.endpoints;
    request.relayPause = m_options.relayPause;
    if (request.onvifChecked) {
        request.onvif = OnvifSearchFor(request, m_options.adapterQuery());
        request.onvif.port = m_options.onvifPort;
        request.onvif.rangeTargets = m_options.onvifTargets;
    }
    return request;
}

void TMainForm::onSearch() {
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
    setSearchButtons(SearchButtons{false, m_texts.item(item_key::kSearching), false, false});
    m_search.start(request, m_log, [this](const SearchResult& result) {
        QMetaObject::invokeMethod(
            this, [this, result] { applySearchResult(result); }, Qt::QueuedConnection);
    });
}

void TMainForm::applySearchResult(const SearchResult& result) {
    m_table = result.table;
    m_onvifRows = result.onvifRows;
    WriteTitles(m_table.grid, GridTitles(m_catalogue, m_columns.commandFileMode, m_columns.sectionNames));
    m_foundFlag = result.outcome.found;
    m_selection.searchSorted();
    diagnose(result);
    showStatus();
    SearchButtons buttons = result.outcome.buttons;
    buttons.searchCaption = m_texts.item(buttons.searchEnabled ? item_key::kProgramName : 7);
    setSearchButtons(buttons);
    showGrid();
    m_grid->showSortOrder();
    m_grid->selectFirstRow();
    if (!result.warning.empty()) {
        showBox(BoxIcon::None, item_key::kWarning, m_texts.message(message_key::kReceiveBufferFull));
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
        FinishUpnpSearch(m_upnp, records, FromQt(m_projectBox->currentText()), m_foundFlag, m_table);
    m_upnpPending = false;
    m_foundFlag = outcome.deviceCount > 0;
    showStatus();
    setSearchButtons(
        SearchButtons{true, m_texts.item(item_key::kProgramName), outcome.firmwareButtonEnabled, true});
    showGrid();
    emit searchFinished();
}

void TMainForm::setSearchButtons(const SearchButtons& buttons) {
    m_searchButton->setEnabled(buttons.searchEnabled);
    m_searchButton->setText(ToQt(buttons.searchCaption));
    m_firmwareButton->setEnabled(buttons.firmwareEnabled);
    m_delayButton->setEnabled(buttons.delayEnabled);
}

void TMainForm::onNextDelay() {
    m_delayButton->setText(ToQt(NextDelayCaption(FromQt(m_delayButton->text()), DelayCaptionsOf(m_texts))));
}

namespace {
void enableBoxes(bool relaySelected, QComboBox& relay, QComboBox& protocol, QComboBox& adapters) {
    const MethodBoxes boxes = BoxesForMethod(relaySelected);
    relay.setEnabled(boxes.relayBoxEnabled);
    protocol.setEnabled(boxes.protocolBoxEnabled);
    adapters.setEnabled(boxes.adapterSelectorEnabled);
}
}  // namespace

void TMainForm::onLocalBroadcastChosen() {
    enableBoxes(false, *m_relayAddressBox, *m_relayProtocolBox, *m_adapterBox);
}

void TMainForm::onRelayChosen() {
    enableBoxes(true, *m_relayAddressBox, *m_relayProtocolBox, *m_adapterBox);
}

void TMainForm::onLocalBroadcastDoubleClicked() {
    if (!m_searchButton->isEnabled() || !m_delayButton->isEnabled()) {
        return;
    }
    RefreshAdapters(m_options.adapterQuery(), m_catalogue.item(item_key::kAllNetCard), m_adapters,
                    m_adapterSelector, m_log);
    fillAdapterSelector();
    showBox(BoxIcon::None, item_key::kNotice, m_texts.message(message_key::kAdaptersUpdated));
}

void TMainForm::onRelayAddressLeft() {
    RelayBox relay = relayBox();
    nodequest::ComboBox1Exit(relay);
    showRelayBox(relay);
}

RelayBox TMainForm::relayBox() const {
    RelayBox relay;
    relay.items.clear();
    for (int item = 0; item < m_relayAddressBox->count(); ++item) {
        relay.items.push_back(FromQt(m_relayAddressBox->itemText(item)));
    }
    relay.text = FromQt(m_relayAddressBox->currentText());
    return relay;
}

void TMainForm::showRelayBox(const RelayBox& relay) {
    const QSignalBlocker blocker(m_relayAddressBox);
    m_relayAddressBox->clear();
    for (const std::string& item : relay.items) {
        m_relayAddressBox->addItem(ToQt(item));
    }
    m_relayAddressBox->setCurrentText(ToQt(relay.text));
}

}  // namespace nodequest::gui
