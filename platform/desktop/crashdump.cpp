#include "crashdump.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace CrashDump {

namespace {

// Everything the handler reads is laid out here before a crash can happen:
// the handler must not allocate, lock or call into Qt.
constexpr int kMaxPath = 4096;
constexpr int kMaxArgs = 16;
constexpr int kMaxFrames = 64;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

struct Prepared
{
    char folder[kMaxPath];
    char dumpPath[kMaxPath];
    char program[kMaxPath];
    char argStore[kMaxArgs][kMaxPath];
    char *argv[kMaxArgs + 2];
    int exitCode;
};

Prepared g_prepared;
volatile sig_atomic_t g_installed = 0;
volatile sig_atomic_t g_inHandler = 0;
struct sigaction g_previous[sizeof(kSignals) / sizeof(kSignals[0])];
char g_altStack[64 * 1024];

bool CopyPath(char *out, const QString &text)
{
    const QByteArray bytes = QFile::encodeName(text);
    if (bytes.size() >= kMaxPath)
        return false;
    std::memcpy(out, bytes.constData(), size_t(bytes.size()));
    out[bytes.size()] = '\0';
    return true;
}

void WriteText(int fd, const char *text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            return;
        }
        text += n;
        left -= size_t(n);
    }
}

void WriteHex(int fd, unsigned long long value)
{
    char buffer[2 + 16 + 1];
    char *p = buffer + sizeof(buffer) - 1;
    *p = '\0';
    do {
        *--p = "0123456789abcdef"[value & 0xf];
        value >>= 4;
    } while (value != 0);
    *--p = 'x';
    *--p = '0';
    WriteText(fd, p);
}

void WriteDecimal(int fd, long long value)
{
    char buffer[24];
    char *p = buffer + sizeof(buffer) - 1;
    *p = '\0';
    const bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ULL - (unsigned long long)value : (unsigned long long)value;
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        *--p = '-';
    WriteText(fd, p);
}

const char *SignalName(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

void CopyFileInto(int fd, const char *path)
{
    const int in = ::open(path, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        ssize_t done = 0;
        while (done < n) {
            const ssize_t w = ::write(fd, buffer + done, size_t(n - done));
            if (w <= 0)
                break;
            done += w;
        }
    }
    ::close(in);
}

void WriteDump(int sig, siginfo_t *info)
{
    ::mkdir(g_prepared.folder, 0755); // one level, as the log folder
    const int fd = ::open(g_prepared.dumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    WriteText(fd, "crash dump\nsignal ");
    WriteDecimal(fd, sig);
    WriteText(fd, " ");
    WriteText(fd, SignalName(sig));
    WriteText(fd, "\ncode ");
    WriteDecimal(fd, info ? info->si_code : 0);
    WriteText(fd, "\naddress ");
    WriteHex(fd, info ? (unsigned long long)(uintptr_t)info->si_addr : 0ULL);
    WriteText(fd, "\npid ");
    WriteDecimal(fd, ::getpid());
    WriteText(fd, "\nframes\n");
    void *frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames); // loaded by Install(), so no allocation here
    for (int i = 0; i < count; ++i) {
        WriteText(fd, "#");
        WriteDecimal(fd, i);
        WriteText(fd, " ");
        WriteHex(fd, (unsigned long long)(uintptr_t)frames[i]);
        WriteText(fd, "\n");
    }
    // The map turns the frame addresses into module and offset later.
    WriteText(fd, "maps\n");
    CopyFileInto(fd, "/proc/self/maps");
    ::close(fd);
}

void StartPrompt()
{
    if (g_prepared.program[0] == '\0')
        return;
    const pid_t child = ::fork();
    if (child == 0) {
        // A second fork detaches the prompt, so it outlives us without a zombie.
        const pid_t grandChild = ::fork();
        if (grandChild == 0) {
            ::setsid();
            ::execv(g_prepared.program, g_prepared.argv);
        }
        ::_exit(0);
    }
    if (child > 0) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

void Handler(int sig, siginfo_t *info, void *)
{
    if (g_inHandler) // a fault inside the handler: leave at once
        ::_exit(g_prepared.exitCode);
    g_inHandler = 1;
    WriteDump(sig, info);
    StartPrompt();
    ::_exit(g_prepared.exitCode);
}

} // namespace

bool Install(const Config &config)
{
    if (config.promptArguments.size() > kMaxArgs)
        return false;
    Prepared prepared;
    std::memset(&prepared, 0, sizeof(prepared));
    if (!CopyPath(prepared.folder, config.folder) ||
        !CopyPath(prepared.dumpPath, config.folder + QLatin1Char('/') + config.fileName) ||
        !CopyPath(prepared.program, config.promptProgram))
        return false;
    prepared.argv[0] = prepared.program;
    for (int i = 0; i < config.promptArguments.size(); ++i) {
        if (!CopyPath(prepared.argStore[i], config.promptArguments.at(i)))
            return false;
        prepared.argv[i + 1] = prepared.argStore[i];
    }
    prepared.exitCode = config.exitCode != 0 ? config.exitCode : 3;

    // backtrace() loads its unwinder on first use; do that now, not in the handler.
    void *warmUp[2];
    ::backtrace(warmUp, 2);

    Uninstall();
    g_prepared = prepared;
    // argv points into g_prepared now, not into the local copy.
    g_prepared.argv[0] = g_prepared.program;
    for (int i = 0; i < config.promptArguments.size(); ++i)
        g_prepared.argv[i + 1] = g_prepared.argStore[i];
    g_prepared.argv[config.promptArguments.size() + 1] = nullptr;

    stack_t stack;
    std::memset(&stack, 0, sizeof(stack));
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof(g_altStack);
    ::sigaltstack(&stack, nullptr); // a stack overflow still reaches the handler

    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = &Handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i)
        ::sigaction(kSignals[i], &action, &g_previous[i]);
    g_installed = 1;
    return true;
}

void Uninstall()
{
    if (!g_installed)
        return;
    for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    g_installed = 0;
}

bool IsInstalled()
{
    return g_installed != 0;
}

} // namespace CrashDump
