/*
 * Runs a device search with an optional ONVIF search beside it, merges the ONVIF replies into the
 * device table, and then finishes the grid and buttons. SearchOperation wraps that run in one
 * worker thread: the m_running flag gates start, wait joins the previous worker before a new
 * thread is assigned, and the callback receives the result on the worker.
 */
#include "ui/search_run.h"

#include <future>
#include <utility>

namespace nodequest {

SearchResult RunSearch(const SearchRequest& request, Log& log) {
    std::future<std::vector<OnvifResponder>> onvif;
    // The ONVIF search runs only when ticked, when no relay is selected and when the project
    // includes it. Its lambda holds request and log by reference, which stays valid because
    // onvif.get() is reached before returning.
    if (request.onvifChecked && !request.relaySelected && ProjectIncludesOnvif(request.project)) {
        onvif = std::async(std::launch::async, [&] { return SearchOnvif(request.onvif, log); });
    }
    DeviceSearchResult found = RunDeviceSearch(request, log);
    std::vector<OnvifRow> onvifRows;
    if (onvif.valid()) {  // before the sort, so that the ONVIF rows take their place among the others
        onvifRows = ApplyOnvifRows(onvif.get(), !found.table.devices.empty(), found.table);
    }
    SearchButtons buttons;
    if (found.method == SearchMethod::kHttpRelay || found.method == SearchMethod::kTcpRelay) {
        buttons.searchEnabled = true;
        buttons.delayEnabled = true;
    }
    SearchOutcome outcome =
        FinishSearch(found.table, request.sortColumn, request.project, request.upnpChecked, buttons);
    return {std::move(found), std::move(outcome), std::move(onvifRows)};
}

bool SearchOperation::start(SearchRequest request, Log& log, Completion completion) {
    // exchange hands back the previous value, so a caller arriving while a search runs gets false
    // and leaves m_worker untouched.
    if (m_running.exchange(true)) {
        return false;
    }
    // Joins the earlier, finished worker; assigning a new thread to a still joinable std::thread
    // would call std::terminate.
    wait();
    m_worker = std::thread([this, request = std::move(request), &log, completion = std::move(completion)] {
        const SearchResult result = RunSearch(request, log);
        m_running = false;
        completion(result);
    });
    return true;
}

void SearchOperation::wait() {
    // The id check keeps a call made on the worker itself, such as from the completion, from
    // joining its own thread.
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id()) {
        m_worker.join();
    }
}

}  // namespace nodequest
