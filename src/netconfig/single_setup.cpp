#include "netconfig/single_setup.h"

#include <vector>

#include "netconfig/setup_answers.h"

namespace nodequest {
namespace {

constexpr CatalogueEntry kInvalidWord{CatalogueTable::ItemString, item_key::kInvalid};
constexpr CatalogueEntry kUnreasonableGateway{CatalogueTable::Message, message_key::kUnreasonableGateway};
constexpr CatalogueEntry kInvalidNetmask{CatalogueTable::Message, message_key::kInvalidNetmask};
constexpr CatalogueEntry kNoNetworkType{CatalogueTable::Message, message_key::kNoNetworkType};
constexpr CatalogueEntry kAddressConflict{CatalogueTable::Message, message_key::kAddressConflict};
constexpr CatalogueEntry kInsertIdPw{CatalogueTable::ItemString, item_key::kInsertIdPw};
constexpr CatalogueEntry kBlanksToFill{CatalogueTable::Message, message_key::kBlanksToFill};

CatalogueEntry captionOf(AddressEdit edit) {
    switch (edit) {
        case AddressEdit::kGateway:
            return {CatalogueTable::ItemString, item_key::kGateway};
        case AddressEdit::kNetmask:
            return {CatalogueTable::ItemString, item_key::kNetmask};
        case AddressEdit::kDns:
            return {CatalogueTable::ItemString, item_key::kDns};
        default:
            return {CatalogueTable::ItemString, item_key::kIpAddress};
    }
}

// "Please check to see if there are still blanks need to be filled." and the blank edits' names.
std::string blanksMessage(const std::vector<AddressEdit>& blanks, const CatalogueLookup& text) {
    std::string names;
    for (const AddressEdit edit : blanks) {
        names += (names.empty() ? "" : ", ") + text(captionOf(edit));
    }
    return text(kBlanksToFill) + "\n[" + names + "]";
}

std::string joinedOutcome(const std::vector<CatalogueEntry>& entries, const CatalogueLookup& text) {
    std::string joined;
    for (const auto& entry : entries) {
        joined += (joined.empty() ? "" : "\n") + text(entry);
    }
    return joined;
}

}  // namespace

SignInRequest PrefilledSignIn(bool remember, const std::string& id, const std::string& password,
                              const CatalogueLookup& text) {
    SignInRequest request;
    request.remember = remember;
    request.id = remember ? id : "Admin";
    request.password = remember ? password : "9317";
    request.topLabel = text(kInsertIdPw);
    return request;
}

SingleSetup::SingleSetup(const tComUnitInfo& found, bool rememberSignIn)
    : m_foundIp(fieldText(found.ip)),
      m_family(fieldText(found.family)),
      m_idpwFlag(fieldText(found.idpw)),
      m_note(fieldText(found.note)),
      m_found(found),
      m_rememberSignIn(rememberSignIn) {}

SetupForm SingleSetup::initialForm() const {
    SetupForm form;
    form.model = fieldText(m_found.model);
    form.proj = fieldText(m_found.proj);
    form.name = fieldText(m_found.name);
    form.mac = fieldText(m_found.mac);
    form.dev = fieldText(m_found.dev);
    form.port = fieldText(m_found.trigger_port);
    form.addresses = {std::string(fieldText(m_found.ip)), std::string(fieldText(m_found.gateway)),
                      std::string(fieldText(m_found.netmask)), std::string(fieldText(m_found.dns))};
    form.type = NetworkTypeFromNote(m_note);
    return form;
}

std::optional<OperatorMessage> SingleSetup::addressExitMessage(AddressEdit edit,
                                                               const SetupAddresses& addresses,
                                                               const std::string& labelCaption,
                                                               const CatalogueLookup& text) const {
    switch (CheckAddressOnExit(edit, addresses)) {
        case SetupCheck::kInvalidAddress:
            return OperatorMessage{
                text(kInvalidWord) + " " + labelCaption + " - [" + addresses.text(edit) + "]",
                text(kWarningCaption)};
        case SetupCheck::kUnreasonableGateway:
            return OperatorMessage{text(kUnreasonableGateway) + " - [" + addresses.gateway + "]",
                                   text(kWarningCaption)};
        default:
            return std::nullopt;
    }
}

bool SingleSetup::signInIfNeeded(SetupOperator& prompts, const CatalogueLookup& text, Log& log,
                                 bool& cancelled) {
    const SignInRequest request = PrefilledSignIn(m_rememberSignIn, m_id, m_password, text);
    log.printf("m_IDPW_flag - [%s]", m_idpwFlag.c_str());
    cancelled = false;
    if (m_idpwFlag != "1") {
        return false;
    }
    const SignInAnswer answer = prompts.signIn(request);
    if (!answer.ok) {
        cancelled = true;
        return true;
    }
    m_id = answer.id;
    m_password = answer.password;
    m_rememberChoice = answer.remember;
    return true;
}

tComUnitInfo SingleSetup::setupRecord(const SetupForm& form, bool& nonceUsed, Log& log) const {
    tComUnitInfo record = EmptyRecord();
    setField(record.note, NetworkTypeText(form.type));
    setField(record.model, form.model);
    setField(record.proj, form.proj);
    setField(record.name, form.name);
    setField(record.ip, form.addresses.ip);
    setField(record.trigger_port, form.port);
    setField(record.netmask, form.addresses.netmask);
    setField(record.gateway, form.addresses.gateway);
    setField(record.dns, form.addresses.dns);
    setField(record.mac, form.mac);
    setField(record.dev, form.dev);
    setField(record.family, m_family);

    log.printf("m_note - [%s]", m_note.c_str());
    log.printf("tmpNonce - [%s]", NonceFromNote(m_note).c_str());
    const CredentialText credential = BuildCredentialText(m_id, m_password, m_note);
    setField(record.idpw, credential.text);
    nonceUsed = credential.nonceUsed;
    return record;
}

ApplyResult SingleSetup::apply(const SetupForm& form, DeviceTable& devices, SetupTransport& transport,
                               SetupOperator& prompts, const CatalogueLookup& text, Log& log) {
    if (const auto blanks = BlankAddresses(form.addresses, form.type); !blanks.empty()) {
        return {ApplyResult::kRefused, {blanksMessage(blanks, text), text(kNoticeCaption)}};
    }
    switch (CheckApplyAddresses(form.addresses, form.type, log)) {
        case SetupCheck::kInvalidNetmask:
            return {ApplyResult::kRefused, {text(kInvalidNetmask), text(kNoticeCaption)}};
        case SetupCheck::kNoNetworkType:
            return {ApplyResult::kRefused, {text(kNoNetworkType), text(kWarningCaption)}};
        default:
            break;
    }
    // A conflict is told before the operator is asked for a password that could not be used.
    if (CheckAddressConflict(form.addresses.ip, m_foundIp, devices.devices) == SetupCheck::kAddressConflict) {
        return {ApplyResult::kRefused, {text(kAddressConflict), text(kNoticeCaption)}};
    }
    bool cancelled = false;
    const bool signedIn = signInIfNeeded(prompts, text, log, cancelled);
    if (cancelled) {
        return {ApplyResult::kCancelled, {}};
    }
    bool nonceUsed = false;
    const tComUnitInfo record = setupRecord(form, nonceUsed, log);

    std::string payload;
    bool sent = BuildDiscoveryPacket(kFlagNetworkSetup, &record, payload, FamilyWord(), log) == 0;
    SetupReplyStatus status = SetupReplyStatus::kNone;
    if (sent) {
        log.printf(transport.multiAdapter() ? "Multi NetCard" : "One NetCard");
        sent = transport.exchange(payload, signedIn, [&](const char* data, std::size_t length) {
            std::vector<char> plain(kPacketBufferSize);
            const std::size_t decoded =
                DecodeDiscoveryPayload(std::string_view(data, length), plain.data(), plain.size());
            TakeSetupAnswer(plain.data(), decoded, {m_foundIp, form.mac}, devices, log);
            log.printf("recv msg - [%s]", plain.data());
            if (signedIn) {
                status = ClassifySetupReply(plain.data(), m_foundIp, form.mac).value_or(status);
            }
        });
    }
    const bool credentialsRefused = sent && status == SetupReplyStatus::kCredentialsRefused;
    return {credentialsRefused ? ApplyResult::kCredentialsRefused : ApplyResult::kFinished,
            {joinedOutcome(SingleSetupOutcome(sent, status, nonceUsed), text), text(kNoticeCaption)}};
}

}  // namespace nodequest
