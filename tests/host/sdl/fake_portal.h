// A private session bus (its own dbus-daemon, which activates nothing) with
// a stand-in desktop portal on it, served from a thread of the test: it
// answers the file chooser's version and OpenFile as the test says and
// records what it was asked.
#pragma once

#include <dbus/dbus.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program; the spawned daemon is given the test's own
// environment through it.
extern char** environ;

// Owns one daemon process for its own lifetime. The constructor returns once the daemon takes
// connections or has been given up on, so a caller looks at address() before using the bus.
class PrivateBus {
 public:
  // Empty address when dbus-daemon is not installed or does not start.
  explicit PrivateBus(const std::filesystem::path& folder) {
    const std::filesystem::path config = folder / "bus.conf", socket = folder / "bus";
    // The temporary stream closes at the end of this statement, so the whole configuration is on
    // disk before the daemon is started to read it.
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>unix:path="
                          << socket.string()
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                             "<allow own=\"*\"/></policy></busconfig>\n";
    // The strings are not const because argv takes plain char pointers. With --nofork the daemon
    // stays the direct child, so pid_ is the process the destructor ends and reaps.
    std::string program = "/usr/bin/dbus-daemon", configArg = "--config-file=" + config.string(), nofork = "--nofork";
    char* argv[] = {program.data(), configArg.data(), nofork.data(), nullptr};
    // Its notes (it cannot raise root's file limit) would only clutter the log.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The check comes first because posix_spawn may report success for a program that cannot be
    // run and show it only in the child's exit status.
    const bool started = ::access(program.c_str(), X_OK) == 0 &&
                         posix_spawn(&pid_, program.c_str(), &quiet, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    if (!started) return;
    // The socket's file is there from bind(), before the daemon listens: wait
    // until it takes a connection, or a busy machine's first client is refused.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!accepts(socket) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The loop also ends on the deadline, so probe once more. After a timeout the address stays
    // empty, but pid_ is set and the destructor still ends the daemon.
    if (accepts(socket)) address_ = "unix:path=" + socket.string();
  }
  ~PrivateBus() {
    // Nothing was started while pid_ is 0, and kill(0) would signal the test's own process group.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  // A copy would end and reap the same process a second time.
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  const std::string& address() const { return address_; }

 private:
  // Tries one connection and closes it at once; the result says whether the daemon is already
  // listening.
  static bool accepts(const std::filesystem::path& socket) {
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    // The path and its closing zero must both fit, hence >=; the strcpy below relies on it.
    if (socket.string().size() >= sizeof where.sun_path) return false;
    std::strcpy(where.sun_path, socket.c_str());
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    const bool connected = ::connect(probe, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0;
    ::close(probe);
    return connected;
  }

  pid_t pid_ = 0;
  std::string address_;
};

// The constructor connects and claims the portal's name on the caller's thread, then serve()
// handles the bus on its own thread until the destructor joins it. The two threads share asked_
// and opened_ under mutex_, and stop_ as an atomic.
class FakePortal {
 public:
  // With waitForClose no Response signal is sent, so the question stays open until the asker
  // closes it.
  enum class Answer { chosen, cancelled, waitForClose };

  // `version` 0: the portal offers no file chooser.
  FakePortal(const std::string& address, unsigned version, Answer answer, std::string uri = "")
      : version_(version), answer_(answer), uri_(std::move(uri)) {
    DBusError error;
    dbus_error_init(&error);
    // A private connection is not shared with other libdbus users in this process, so the
    // destructor may close it.
    bus_ = dbus_connection_open_private(address.c_str(), &error);
    if (bus_ != nullptr && dbus_bus_register(bus_, &error)) {
      // Losing the bus should end the serving loop, not the test process.
      dbus_connection_set_exit_on_disconnect(bus_, FALSE);
      // Without queueing, a name that already has an owner is an immediate failure instead of a
      // place in line.
      ready_ = dbus_bus_request_name(bus_, "org.freedesktop.portal.Desktop", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) ==
               DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    }
    if (dbus_error_is_set(&error)) failure_ = error.message;
    dbus_error_free(&error);
    // Started last: by now the connection is set up and the members declared after thread_ are
    // built too.
    if (ready_) thread_ = std::thread([this] { serve(); });
  }
  ~FakePortal() {
    // serve() sees the flag after its current wait of at most 20 ms. The connection is closed
    // after the join, when the thread no longer uses it.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (bus_ != nullptr) {
      dbus_connection_close(bus_);
      dbus_connection_unref(bus_);
    }
  }
  FakePortal(const FakePortal&) = delete;
  FakePortal& operator=(const FakePortal&) = delete;

  bool ready() const { return ready_; }
  // Why it is not ready, when the bus said.
  const std::string& failure() const { return failure_; }

  struct Asked {
    std::string title, token, folder;
    bool filters = false;  // a(sa(us)) with a "*.pgn" pattern
    bool closed = false;   // Request.Close came
  };
  // Returns a copy made under the lock, so the caller can read it while the portal goes on
  // serving.
  Asked asked() {
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
  }
  void waitForOpenFile() {
    std::unique_lock<std::mutex> lock(mutex_);
    // opened_ stays true once set, so a question that came before this call counts. A timeout
    // returns without a word; the caller's own checks must show it.
    changed_.wait_for(lock, std::chrono::seconds(20), [this] { return opened_; });
  }

 private:
  void serve() {
    // One read can bring several messages, so the inner loop empties the queue before the next
    // wait. The read returns false once the connection is lost, which also ends the thread.
    while (!stop_ && dbus_connection_read_write(bus_, 20)) {
      while (DBusMessage* message = dbus_connection_pop_message(bus_)) {
        handle(message);
        dbus_message_unref(message);
      }
    }
  }

  // Messages that match none of the three calls, such as the bus's own signals, are dropped
  // without an answer.
  void handle(DBusMessage* message) {
    if (dbus_message_is_method_call(message, "org.freedesktop.DBus.Properties", "Get")) {
      // Version 0 answers with the error a caller gets from a portal that lacks the interface.
      DBusMessage* reply = version_ == 0 ? dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_INTERFACE, "none")
                                         : dbus_message_new_method_return(message);
      if (version_ != 0) {
        DBusMessageIter args, variant;
        dbus_message_iter_init_append(reply, &args);
        // Properties.Get returns its value wrapped in a variant, here holding a uint32.
        dbus_message_iter_open_container(&args, DBUS_TYPE_VARIANT, "u", &variant);
        const dbus_uint32_t version = version_;
        dbus_message_iter_append_basic(&variant, DBUS_TYPE_UINT32, &version);
        dbus_message_iter_close_container(&args, &variant);
      }
      send(reply);
    } else if (dbus_message_is_method_call(message, "org.freedesktop.portal.FileChooser", "OpenFile")) {
      openFile(message);
    } else if (dbus_message_is_method_call(message, "org.freedesktop.portal.Request", "Close")) {
      std::lock_guard<std::mutex> lock(mutex_);
      asked_.closed = true;
      changed_.notify_all();
      send(dbus_message_new_method_return(message));
    }
  }

  // Reads the parent window, title and options in that order, replies with the request's handle,
  // publishes what was asked and then answers the question.
  void openFile(DBusMessage* message) {
    Asked asked;
    DBusMessageIter args, dict;
    dbus_message_iter_init(message, &args);
    dbus_message_iter_next(&args);  // the parent window
    const char* title = nullptr;
    dbus_message_iter_get_basic(&args, &title);
    asked.title = title;
    dbus_message_iter_next(&args);
    for (dbus_message_iter_recurse(&args, &dict); dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&dict)) {
      DBusMessageIter entry, value;
      dbus_message_iter_recurse(&dict, &entry);
      const char* key = nullptr;
      dbus_message_iter_get_basic(&entry, &key);
      dbus_message_iter_next(&entry);
      // Each entry is a string key and a variant; this steps inside the variant to the value
      // itself.
      dbus_message_iter_recurse(&entry, &value);
      const std::string name = key;
      if (name == "handle_token") {
        const char* token = nullptr;
        dbus_message_iter_get_basic(&value, &token);
        asked.token = token;
      } else if (name == "current_folder") {
        DBusMessageIter bytes;
        dbus_message_iter_recurse(&value, &bytes);
        const char* data = nullptr;
        int length = 0;
        dbus_message_iter_get_fixed_array(&bytes, &data, &length);
        // The folder comes as bytes with a closing zero, which is dropped: "/tmp" arrives as 5
        // bytes and 4 are kept.
        asked.folder.assign(data, length > 0 && data[length - 1] == '\0' ? length - 1 : length);
      } else if (name == "filters") {
        char* signature = dbus_message_iter_get_signature(&value);
        // The flag rests on the value's type signature alone.
        asked.filters = std::string(signature) == "a(sa(us))";
        dbus_free(signature);
      }
    }
    // The handle is built from the sender and token so that the asker can work it out beforehand:
    // ":1.42" loses its colon and becomes "1_42", giving .../request/1_42/<token>.
    std::string sender = dbus_message_get_sender(message) + 1;
    for (char& c : sender)
      if (c == '.') c = '_';
    const std::string handle = "/org/freedesktop/portal/desktop/request/" + sender + "/" + asked.token;
    DBusMessage* reply = dbus_message_new_method_return(message);
    const char* path = handle.c_str();
    dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &path, DBUS_TYPE_INVALID);
    send(reply);
    {
      // Published before the response goes out, so a test whose choose() has returned finds
      // asked() filled in.
      std::lock_guard<std::mutex> lock(mutex_);
      asked_ = asked;
      opened_ = true;
      changed_.notify_all();
    }
    if (answer_ != Answer::waitForClose) respond(message, handle);
  }

  void respond(DBusMessage* request, const std::string& handle) {
    DBusMessage* signal = dbus_message_new_signal(handle.c_str(), "org.freedesktop.portal.Request", "Response");
    // Addressed to the asker alone instead of being broadcast on the bus.
    dbus_message_set_destination(signal, dbus_message_get_sender(request));
    DBusMessageIter args, results, entry, value, uris;
    dbus_message_iter_init_append(signal, &args);
    // In the portal's protocol 0 means the user chose and 1 means the user cancelled; a cancel
    // carries an empty results dictionary.
    const dbus_uint32_t response = answer_ == Answer::chosen ? 0 : 1;
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &response);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &results);
    if (answer_ == Answer::chosen) {
      dbus_message_iter_open_container(&results, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
      const char* key = "uris";
      dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
      dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "as", &value);
      dbus_message_iter_open_container(&value, DBUS_TYPE_ARRAY, "s", &uris);
      const char* uri = uri_.c_str();
      dbus_message_iter_append_basic(&uris, DBUS_TYPE_STRING, &uri);
      // Containers are closed from the innermost outwards, as libdbus requires.
      dbus_message_iter_close_container(&value, &uris);
      dbus_message_iter_close_container(&entry, &value);
      dbus_message_iter_close_container(&results, &entry);
    }
    dbus_message_iter_close_container(&args, &results);
    send(signal);
  }

  // Takes over the caller's reference. The flush writes the message out now instead of leaving it
  // queued until the next read.
  void send(DBusMessage* message) {
    dbus_connection_send(bus_, message, nullptr);
    dbus_connection_flush(bus_);
    dbus_message_unref(message);
  }

  unsigned version_;
  Answer answer_;
  std::string uri_;
  DBusConnection* bus_ = nullptr;
  bool ready_ = false;
  std::string failure_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Asked asked_;
  bool opened_ = false;
};
