#include "support/run_command.h"

#include <windows.h>

#include <thread>

namespace nodequest::test {
namespace {

std::wstring wide(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length);
    return result;
}

// One argument as CommandLineToArgvW reads it back: quoted when it holds a space, a tab or a quote or is
// empty; backslashes are doubled only where a quote follows them.
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t character : argument) {
        if (character == L'\\') {
            ++backslashes;
            continue;
        }
        result.append(character == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        result += character;
        backslashes = 0;
    }
    result.append(backslashes * 2, L'\\');
    return result + L"\"";
}

std::wstring commandLine(const std::vector<std::string>& command) {
    std::wstring line;
    for (const std::string& word : command) {
        line += (line.empty() ? L"" : L" ") + quoted(wide(word));
    }
    return line;
}

class Handle {
  public:
    Handle() = default;
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return m_handle; }
    HANDLE* out() { return &m_handle; }
    void close() {
        if (m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(m_handle);
        }
        m_handle = nullptr;
    }

  private:
    HANDLE m_handle = nullptr;
};

// A pipe whose child end the child inherits and whose own end it does not.
struct Pipe {
    Handle read;
    Handle write;
    explicit Pipe(bool childReads) {
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        ::CreatePipe(read.out(), write.out(), &inheritable, 0);
        ::SetHandleInformation(childReads ? write.get() : read.get(), HANDLE_FLAG_INHERIT, 0);
    }
};

std::thread collect(HANDLE from, std::string& text) {
    return std::thread([from, &text] {
        char chunk[4096];
        DWORD count = 0;
        while (::ReadFile(from, chunk, sizeof(chunk), &count, nullptr) && count > 0) {
            text.append(chunk, count);
        }
    });
}

bool start(const std::vector<std::string>& command, DWORD flags, STARTUPINFOW& startup, BOOL inherit,
           PROCESS_INFORMATION& process) {
    std::wstring line = commandLine(command);
    return !command.empty() && ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, inherit, flags,
                                                nullptr, nullptr, &startup, &process);
}

int exitCode(HANDLE process) {
    DWORD code = 0;
    return ::GetExitCodeProcess(process, &code) ? static_cast<int>(code) : -1;
}

}  // namespace

CommandResult RunProgram(const std::vector<std::string>& command, ErrorOutput errorOutput,
                         const std::string& input) {
    CommandResult result;
    Pipe in(true);
    Pipe out(false);
    Pipe err(false);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.read.get();
    startup.hStdOutput = out.write.get();
    startup.hStdError = errorOutput == ErrorOutput::kJoined ? out.write.get() : err.write.get();
    PROCESS_INFORMATION process{};
    const bool started = start(command, CREATE_NO_WINDOW, startup, TRUE, process);
    in.read.close();
    out.write.close();
    err.write.close();
    if (!started) {
        return result;
    }
    Handle processHandle(process.hProcess);
    Handle threadHandle(process.hThread);
    // Both outputs are read on threads of their own while the input goes in, so no pipe fills up and
    // stalls the child while we wait on another.
    std::thread outputReader = collect(out.read.get(), result.output);
    std::thread errorReader = collect(err.read.get(), result.errors);
    DWORD written = 0;
    for (std::size_t at = 0; at < input.size(); at += written) {
        if (!::WriteFile(in.write.get(), input.data() + at, static_cast<DWORD>(input.size() - at), &written,
                         nullptr)) {
            break;
        }
    }
    in.write.close();
    outputReader.join();
    errorReader.join();
    ::WaitForSingleObject(processHandle.get(), INFINITE);
    result.status = exitCode(processHandle.get());
    return result;
}

BackgroundProgram::BackgroundProgram(const std::vector<std::string>& command) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // A process group of its own, so that the break event reaches this program and not the tests.
    if (start(command, CREATE_NEW_PROCESS_GROUP, startup, FALSE, process)) {
        ::CloseHandle(process.hThread);
        m_process = reinterpret_cast<long long>(process.hProcess);
    }
}

BackgroundProgram::~BackgroundProgram() {
    stop();
}

int BackgroundProgram::stop() {
    if (m_process == 0) {
        return -1;
    }
    Handle process(reinterpret_cast<HANDLE>(m_process));
    m_process = 0;
    constexpr DWORD kGraceMs = 5000;
    if (!::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, ::GetProcessId(process.get())) ||
        ::WaitForSingleObject(process.get(), kGraceMs) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.get(), 1);
        ::WaitForSingleObject(process.get(), INFINITE);
        return -1;
    }
    return exitCode(process.get());
}

}  // namespace nodequest::test
