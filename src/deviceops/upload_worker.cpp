/*
 * Runs the upload steps for one device on its record. A first probe returns a code that picks the
 * path; for firmware, a second probe runs in the chosen command variant; then the shared file
 * bytes are uploaded. Each step writes a prefixed line to the record's log, and the end is folded
 * into an UploadWorkerOutcome.
 */
#include "deviceops/upload_worker.h"

#include "deviceops/reply_text.h"
#include "deviceops/upload_texts.h"

namespace nodequest {
namespace {

constexpr int kNewFirmwareBit = 0x10;
constexpr int kUiCommandBit = 0x01;

bool needsNewFirmware(std::string_view fileName) {
    return Contains(fileName, "module") || Contains(fileName, "switch") || Contains(fileName, "main");
}

void logStep(const THttpConnect& record, const std::string& ip, const std::string& port,
             const std::string& line) {
    record.log->append(UpgradeLogPrefix(ip, port) + line);
}

// Empty when the record has no text lookup, so outcomes can still be built without a catalogue.
std::string text(const THttpConnect& record, const CatalogueEntry& entry) {
    return record.texts ? record.texts(entry) : std::string();
}

UploadWorkerOutcome uploadResult(const UploadJob& job, THttpConnect& record, const std::string& ip,
                                 const std::string& port, int variant) {
    // A job without a file uploads an empty byte view.
    const std::string_view bytes = job.file ? job.file->bytes() : std::string_view();
    const int result = Upload(record, ip, port, bytes, job.fileName, variant);
    logStep(record, ip, port, "step END pThis->Reply = " + std::to_string(result));
    // Any non-zero upload result counts as finished.
    if (result != 0) {
        return {text(record, upload_text::kUploadFinished), true, false};
    }
    return {text(record, upload_text::kUploadFailed), false, false};
}

UploadWorkerOutcome firmware(const UploadJob& job, THttpConnect& record, const std::string& ip,
                             const std::string& port) {
    const int code = Probe(record, ip, port, job.username, job.password, 0, 0);
    logStep(record, ip, port, "step1 pThis->Reply = " + std::to_string(code));
    logStep(record, ip, port, "step2 filename = " + job.fileName);
    // Names containing module, switch or main need bit 0x10 in the probe code. For example, code 1
    // with main.bin stops here, with neither the finished flag nor the credentials flag set.
    if (needsNewFirmware(job.fileName) && (code & kNewFirmwareBit) == 0) {
        return {job.severalDevices ? std::string(kTooOldStatus) : text(record, upload_text::kTooOldMessage)};
    }
    // Bit 0x01 set selects variant 0, logged as UICmd. Code 17 passes the check above and gets
    // variant 0; code 16 gets variant 1.
    const int variant = (code & kUiCommandBit) != 0 ? 0 : 1;
    logStep(record, ip, port, variant == 0 ? "step2 Use UICmd" : "step2 Use APICmd");
    // A second probe returning 0 is taken as refused credentials.
    if (Probe(record, ip, port, job.username, job.password, 1, variant) == 0) {
        return {text(record, upload_text::kLoginFailed), false, true};
    }
    return uploadResult(job, record, ip, port, variant);
}

UploadWorkerOutcome configuration(const UploadJob& job, THttpConnect& record, const std::string& ip,
                                  const std::string& port) {
    const int code = Probe(record, ip, port, job.username, job.password, 0, 0);
    logStep(record, ip, port, "step1 pThis->Reply = " + std::to_string(code));
    // Only codes 0 and 16 go on. Any other code marks the credentials refused, though with several
    // devices the status shows the generic failure text.
    if (code != 0 && code != 16) {
        return {text(record, job.severalDevices ? upload_text::kUploadFailed : upload_text::kLoginFailed),
                false, true};
    }
    return uploadResult(job, record, ip, port, 1);
}

}  // namespace

UploadWorkerOutcome RunUploadWorker(const UploadJob& job, THttpConnect& record, const std::string& ip,
                                    const std::string& port) {
    if (job.kind == UploadKind::Firmware) {
        logStep(record, ip, port, "Software Upgrade Start");
        return firmware(job, record, ip, port);
    }
    logStep(record, ip, port, "Config Upload Start");
    return configuration(job, record, ip, port);
}

}  // namespace nodequest
