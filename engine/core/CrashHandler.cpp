#include "engine/core/CrashHandler.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#ifdef QUIVER_WEB
// The browser has no signals: what the page sees as an uncaught error or an abort reaches
// quiver_crash_report (app/web/quiver-page.js), and the stack comes from the browser.
#include <emscripten/emscripten.h>
#else
#define BACKWARD_HAS_DW 1
#include <backward.hpp>
#endif

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <unistd.h>

namespace Engine {

namespace {

constexpr int FatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

std::string g_directory;
bool g_installed = false;
std::atomic<bool> g_reporting{false};
std::terminate_handler g_previousTerminate = nullptr;
// Entry i is the earlier action for FatalSignals[i]; Uninstall puts it back by the same index.
struct sigaction g_previous[sizeof FatalSignals / sizeof FatalSignals[0]];
std::vector<char> g_altStack;
// The report being written, so that a fault while writing it still leaves what was written.
char g_partial[4096] = {};
char g_final[4096] = {};

// Works from paths already formatted into plain arrays, so it allocates nothing. WriteReport
// empties both when it finishes, and then this does nothing.
void KeepPartialReport() {
  if (g_partial[0] && g_final[0]) ::rename(g_partial, g_final);
}

// Built on first use, so SetContext also works from static initialisers in other files.
std::mutex& ContextMutex() {
  static std::mutex mutex;
  return mutex;
}
std::map<std::string, std::string>& Context() {
  static std::map<std::string, std::string> context;
  return context;
}

const char* SignalName(int sig) {
  switch (sig) {
  case SIGSEGV:
    return "SIGSEGV (segmentation fault)";
  case SIGABRT:
    return "SIGABRT (abort)";
  case SIGFPE:
    return "SIGFPE (arithmetic error)";
  case SIGILL:
    return "SIGILL (illegal instruction)";
  case SIGBUS:
    return "SIGBUS (bus error)";
  default:
    return "fatal signal";
  }
}

std::string Timestamp(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[64];
  std::strftime(text, sizeof text, format, &tm);
  return text;
}

void OnFatalSignal(int sig, siginfo_t*, void*) {
  // The first fatal event writes the report; a second one (abort after terminate, a fault while
  // reporting) goes straight to the default action.
  if (!g_reporting.exchange(true))
    CrashHandler::WriteReport(std::string("signal ") + std::to_string(sig) + " " + SignalName(sig));
  else
    KeepPartialReport();
  // The signal is blocked while its own handler runs, so the raised one stays pending until the
  // handler returns and then ends the process by the default action.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void OnTerminate() {
  std::string reason = "uncaught exception";
  if (std::exception_ptr current = std::current_exception()) {
    try {
      // Rethrowing is how the handler gets at the exception's type and its what() text.
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      reason += std::string(": ") + e.what();
    } catch (...) {
      reason += " of an unknown type";
    }
  }
  if (!g_reporting.exchange(true)) CrashHandler::WriteReport(reason);
  // With the default action back, abort ends the process without entering OnFatalSignal.
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

} // namespace

void CrashHandler::Install(const std::string& directory) {
  g_directory = directory;
  if (g_installed) return;
  g_installed = true;
  g_reporting = false;
#ifndef QUIVER_WEB
  // A stack of its own, so that a stack overflow can still be reported.
  // Resolving source lines takes a deep stack.
  g_altStack.assign(size_t(4) << 20, 0);
  stack_t stack{};
  stack.ss_sp = g_altStack.data();
  stack.ss_size = g_altStack.size();
  sigaltstack(&stack, nullptr);
  for (size_t i = 0; i < std::size(FatalSignals); ++i) {
    struct sigaction action {};
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(FatalSignals[i], &action, &g_previous[i]);
  }
#endif
  g_previousTerminate = std::set_terminate(&OnTerminate);
}

void CrashHandler::Uninstall() {
  if (!g_installed) return;
#ifndef QUIVER_WEB
  for (size_t i = 0; i < std::size(FatalSignals); ++i) sigaction(FatalSignals[i], &g_previous[i], nullptr);
#endif
  std::set_terminate(g_previousTerminate);
  g_installed = false;
}

bool CrashHandler::IsInstalled() { return g_installed; }
const std::string& CrashHandler::Directory() { return g_directory; }

void CrashHandler::SetContext(const std::string& key, const std::string& value) {
  std::lock_guard lock(ContextMutex());
  Context()[key] = value;
}

std::string CrashHandler::WriteReport(const std::string& reason) {
  if (g_directory.empty()) return {};
  std::error_code ignored;
  std::filesystem::create_directories(g_directory, ignored);
  const std::string name = "crash-" + Timestamp("%Y%m%d-%H%M%S") + "-" + std::to_string(::getpid()) + ".txt";
  const std::string file = (std::filesystem::path(g_directory) / name).string();
  const std::string partial = file + ".partial";
  std::snprintf(g_partial, sizeof g_partial, "%s", partial.c_str());
  std::snprintf(g_final, sizeof g_final, "%s", file.c_str());
  FILE* out = std::fopen(partial.c_str(), "w");
  if (!out) return {};
  std::fprintf(out, "Quiver crash report\nversion: %s\ntime: %s\nreason: %s\n",
               Application::Version().c_str(), Timestamp("%Y-%m-%dT%H:%M:%SZ").c_str(), reason.c_str());
  // The context lock may be held by the thread that crashed; then the context is left out.
  if (ContextMutex().try_lock()) {
    for (const auto& [key, value] : Context()) std::fprintf(out, "%s: %s\n", key.c_str(), value.c_str());
    ContextMutex().unlock();
  }
  std::fprintf(out, "--- log ---\n");
  for (const LogLine& line : Log::RecentLines()) {
    const char* level = line.Level == LogLevel::Error     ? "error"
                        : line.Level == LogLevel::Warning ? "warning"
                                                          : "info";
    std::fprintf(out, "[%s] %s\n", level, line.Text.c_str());
  }
  std::fflush(out);
  std::fprintf(out, "--- stack ---\n");
#ifdef QUIVER_WEB
  {
    const int size = emscripten_get_callstack(EM_LOG_JS_STACK, nullptr, 0);
    std::vector<char> stack(static_cast<size_t>(size > 0 ? size : 1), 0);
    if (size > 0) emscripten_get_callstack(EM_LOG_JS_STACK, stack.data(), size);
    std::fprintf(out, "%s\n", stack.data());
  }
#else
  backward::StackTrace trace;
  trace.load_here(48);
  trace.skip_n_firsts(2);
  backward::Printer printer;
  printer.snippet = false;
  printer.color_mode = backward::ColorMode::never;
  printer.address = true;
  printer.print(trace, out);
#endif
  std::fflush(out);
  ::fsync(::fileno(out));
  std::fclose(out);
  std::filesystem::rename(partial, file, ignored);
  g_partial[0] = g_final[0] = 0;
  return ignored ? std::string() : file;
}

std::vector<std::string> CrashHandler::PendingReports(const std::string& directory) {
  std::vector<std::string> files;
  std::error_code error;
  // A directory that can't be opened sets the error and gives an empty range, hence an empty list.
  // Files still ending in .partial fail the extension test.
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.rfind("crash-", 0) == 0 && entry.path().extension() == ".txt")
      files.push_back(entry.path().string());
  }
  // Names begin with the UTC time, largest unit first and zero-padded, so text order is time order
  // down to the second.
  std::sort(files.begin(), files.end());
  return files;
}

} // namespace Engine

#ifdef QUIVER_WEB
// Called by the page for an error nothing caught (a JavaScript exception, a failed promise, an
// abort of the runtime): the report is written as on the desktop and queued at the next start.
extern "C" EMSCRIPTEN_KEEPALIVE void quiver_crash_report(const char* reason) {
  if (!Engine::CrashHandler::IsInstalled() || Engine::g_reporting.exchange(true)) return;
  Engine::CrashHandler::WriteReport(reason ? reason : "uncaught error");
}
#endif
