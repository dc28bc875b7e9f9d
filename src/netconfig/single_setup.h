#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "discovery/packet_codec.h"
#include "discovery/reply_parser.h"
#include "netconfig/setup_credentials.h"
#include "netconfig/setup_reply.h"
#include "netconfig/single_setup_checks.h"
#include "platform/log.h"

namespace nodequest {

// What a sign-in dialog is opened with, and what the operator answered.
struct SignInRequest {
    std::string id;
    std::string password;
    bool remember = false;
    std::string topLabel;  // "" keeps the dialog's own
    bool topLabelHidden = false;
    std::string server;
};
// The sign-in dialog as callers open it: the remembered ID and password with the box ticked when signing
// in is remembered, else the devices' factory sign-in; the prompt asks for ID and password.
SignInRequest PrefilledSignIn(bool remember, const std::string& id, const std::string& password,
                              const CatalogueLookup& text);

struct SignInAnswer {
    bool ok = false;
    std::string id;
    std::string password;
    bool remember = false;
};

// The operator's side of a setup: a window shows dialogs, the command line answers from its options.
class SetupOperator {
  public:
    virtual ~SetupOperator() = default;
    virtual SignInAnswer signIn(const SignInRequest& request) = 0;
    // An OK/Cancel question; true for OK.
    virtual bool confirm(const OperatorMessage& question) = 0;
};

// Sends one setup packet and hands each answer datagram to `onReply`. With `awaitReplies` false a
// single-adapter exchange returns right after sending. False when the packet could not be sent.
class SetupTransport {
  public:
    virtual ~SetupTransport() = default;
    virtual bool multiAdapter() const = 0;
    virtual bool exchange(const std::string& payload, bool awaitReplies,
                          const std::function<void(const char* data, std::size_t length)>& onReply) = 0;
};

// The dialog's editable values.
struct SetupForm {
    std::string model, proj, name, mac, dev, port;
    SetupAddresses addresses;
    NetworkType type = NetworkType::kNone;
};

// What Apply ended with: a refused check keeps the dialog open, a cancelled sign-in too (silently);
// a finished exchange shows its outcome and closes the dialog, unless the device refused the ID and
// password: then the operator may try again with what was typed.
struct ApplyResult {
    enum Kind { kRefused, kCancelled, kCredentialsRefused, kFinished } kind = kRefused;
    OperatorMessage message;
};

// The single-device network setup: the state the dialog keeps about its device and the last sign-in,
// the checks and the exchange of Apply.
class SingleSetup {
  public:
    SingleSetup(const tComUnitInfo& found, bool rememberSignIn);

    // The form as the dialog opens it: every field from the record, the type from the note.
    SetupForm initialForm() const;

    // The message for leaving an address edit, if the text is refused.
    std::optional<OperatorMessage> addressExitMessage(AddressEdit edit, const SetupAddresses& addresses,
                                                      const std::string& labelCaption,
                                                      const CatalogueLookup& text) const;

    ApplyResult apply(const SetupForm& form, DeviceTable& devices, SetupTransport& transport,
                      SetupOperator& prompts, const CatalogueLookup& text, Log& log);

  private:
    bool signInIfNeeded(SetupOperator& prompts, const CatalogueLookup& text, Log& log, bool& cancelled);
    tComUnitInfo setupRecord(const SetupForm& form, bool& nonceUsed, Log& log) const;

    std::string m_foundIp;
    std::string m_family;
    std::string m_idpwFlag;
    std::string m_note;
    tComUnitInfo m_found;
    bool m_rememberSignIn;
    bool m_rememberChoice = false;
    std::string m_id;
    std::string m_password;
};

}  // namespace nodequest
