/*
 * Shows the portal's open dialog over a private session bus connection and turns its answer into a
 * Choice. PortalFileChooser::choose finds the bus, checks the interface version, subscribes to the
 * answer, sends OpenFile and then polls, because the reply to the call only names a request and
 * the user's choice follows as a signal. close works from another thread by setting closed_ under
 * mutex_, which the polling loop looks at on each turn. With no bus or no portal the status is
 * noChooser, so that a caller can try something else.
 */
#include "host/sdl/portal_file_chooser.h"

#include <dbus/dbus.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
// Also the start of each request path that requestPath builds.
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kFileChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
constexpr const char* kTitle = "Open a game";
// The portal starts on its first call, which may take a few seconds; its
// dialog then answers on its own time.
constexpr int kCallTimeoutMs = 10000;
// The longest one wait for bus traffic lasts, and so about how long an open dialog takes to notice
// close.
constexpr int kPollMs = 50;

// A private connection must be closed before its last reference goes; libdbus does not do it on
// unref.
struct ConnectionCloser {
  void operator()(DBusConnection* connection) const {
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
  }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;

struct MessageUnref {
  void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// Frees the error's text when it goes.
struct BusError {
  BusError() { dbus_error_init(&error); }
  ~BusError() { dbus_error_free(&error); }
  BusError(const BusError&) = delete;
  BusError& operator=(const BusError&) = delete;
  bool set() const { return dbus_error_is_set(&error); }
  // The message is null when libdbus set no error, as when a call fails without filling one in.
  std::string text() const { return error.message != nullptr ? error.message : "unknown error"; }
  DBusError error;
};

Connection connect(const std::string& address, std::string& error) {
  BusError failure;
  Connection connection(dbus_connection_open_private(address.c_str(), &failure.error));
  // The bus takes no ordinary calls before registration, which also gives the connection the
  // unique name requestPath reads. If registration fails, the unique_ptr closes the connection.
  if (!connection || !dbus_bus_register(connection.get(), &failure.error)) {
    error = failure.text();
    return nullptr;
  }
  // The game goes on when the bus goes.
  dbus_connection_set_exit_on_disconnect(connection.get(), FALSE);
  return connection;
}

void appendString(DBusMessageIter* to, const std::string& text) {
  // libdbus wants the address of the pointer, not the text itself, and copies the string into the
  // message.
  const char* value = text.c_str();
  dbus_message_iter_append_basic(to, DBUS_TYPE_STRING, &value);
}

// Opens a{sv}'s next entry with `key`, its value a variant of `signature`.
void openEntry(DBusMessageIter* dict, DBusMessageIter* entry, DBusMessageIter* value, const char* key,
               const char* signature) {
  // The caller owns both iterators and appends exactly one value of the given signature before
  // calling closeEntry.
  dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, entry);
  appendString(entry, key);
  dbus_message_iter_open_container(entry, DBUS_TYPE_VARIANT, signature, value);
}

// Containers close in the reverse order of opening, the variant before the entry that holds it.
void closeEntry(DBusMessageIter* dict, DBusMessageIter* entry, DBusMessageIter* value) {
  dbus_message_iter_close_container(entry, value);
  dbus_message_iter_close_container(dict, entry);
}

// The filters, as a(sa(us)): a name and its glob patterns (kind 0).
void appendFilters(DBusMessageIter* dict) {
  DBusMessageIter entry, value, filters;
  openEntry(dict, &entry, &value, "filters", "a(sa(us))");
  dbus_message_iter_open_container(&value, DBUS_TYPE_ARRAY, "(sa(us))", &filters);
  // The finished value reads [("PGN files", [(0, "*.pgn")]), ("All files", [(0, "*")])].
  for (const auto& [name, pattern] : {std::pair{"PGN files", "*.pgn"}, std::pair{"All files", "*"}}) {
    DBusMessageIter filter, patterns, one;
    dbus_message_iter_open_container(&filters, DBUS_TYPE_STRUCT, nullptr, &filter);
    appendString(&filter, name);
    dbus_message_iter_open_container(&filter, DBUS_TYPE_ARRAY, "(us)", &patterns);
    dbus_message_iter_open_container(&patterns, DBUS_TYPE_STRUCT, nullptr, &one);
    const dbus_uint32_t glob = 0;
    dbus_message_iter_append_basic(&one, DBUS_TYPE_UINT32, &glob);
    appendString(&one, pattern);
    dbus_message_iter_close_container(&patterns, &one);
    dbus_message_iter_close_container(&filter, &patterns);
    dbus_message_iter_close_container(&filters, &filter);
  }
  dbus_message_iter_close_container(&value, &filters);
  closeEntry(dict, &entry, &value);
}

// The start folder, as the bytes of its path with a closing zero.
void appendFolder(DBusMessageIter* dict, const std::string& folder) {
  DBusMessageIter entry, value, bytes;
  openEntry(dict, &entry, &value, "current_folder", "ay");
  dbus_message_iter_open_container(&value, DBUS_TYPE_ARRAY, "y", &bytes);
  const char* data = folder.c_str();
  // The one added to the size takes in the zero that c_str guarantees, so "/home" goes out as 6
  // bytes.
  dbus_message_iter_append_fixed_array(&bytes, DBUS_TYPE_BYTE, &data, static_cast<int>(folder.size() + 1));
  dbus_message_iter_close_container(&value, &bytes);
  closeEntry(dict, &entry, &value);
}

// The FileChooser interface's version; 0 when no portal offers it.
dbus_uint32_t chooserVersion(DBusConnection* bus) {
  // Properties.Get answers with a variant, so the number has to be unwrapped. An error, a timeout
  // or a value of another type all end as 0, which choose takes for no portal.
  Message call(dbus_message_new_method_call(kPortal, kPortalPath, "org.freedesktop.DBus.Properties", "Get"));
  const char* interface = kFileChooser;
  const char* property = "version";
  dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID);
  BusError failure;
  Message reply(dbus_connection_send_with_reply_and_block(bus, call.get(), kCallTimeoutMs, &failure.error));
  DBusMessageIter args, variant;
  if (!reply || !dbus_message_iter_init(reply.get(), &args) ||
      dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_VARIANT)
    return 0;
  dbus_message_iter_recurse(&args, &variant);
  // get_basic writes whatever type is there into the variable, so the type is checked first.
  if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_UINT32) return 0;
  dbus_uint32_t version = 0;
  dbus_message_iter_get_basic(&variant, &version);
  return version;
}

// The request object the portal will answer on, from our unique name and
// our token, so that we listen before we ask.
std::string requestPath(DBusConnection* bus, const std::string& token) {
  // Object paths allow no colon or dot in a name. A sender ":1.42" with token "t" becomes
  // "/org/freedesktop/portal/desktop/request/1_42/t".
  std::string sender = dbus_bus_get_unique_name(bus);
  if (!sender.empty() && sender.front() == ':') sender.erase(0, 1);
  for (char& c : sender)
    if (c == '.') c = '_';
  return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

// The rule lets through the Response of one request path, so a different path needs a rule of its
// own.
std::string responseRule(const std::string& path) {
  return "type='signal',sender='" + std::string(kPortal) + "',interface='" + kRequest + "',member='Response',path='" +
         path + "'";
}

// The first of the answer's "uris", or empty.
std::string firstUri(DBusMessageIter* results) {
  // Expects the iterator on the a{sv} that follows the response code. An absent or differently
  // typed argument gives an empty result.
  if (dbus_message_iter_get_arg_type(results) != DBUS_TYPE_ARRAY) return {};
  DBusMessageIter dict;
  for (dbus_message_iter_recurse(results, &dict); dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY;
       dbus_message_iter_next(&dict)) {
    DBusMessageIter entry, value, uris;
    dbus_message_iter_recurse(&dict, &entry);
    if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
    const char* key = nullptr;
    dbus_message_iter_get_basic(&entry, &key);
    // Entries with other keys are skipped; the step to the entry's value has to succeed before it
    // can be opened.
    if (std::string(key) != "uris" || !dbus_message_iter_next(&entry)) continue;
    dbus_message_iter_recurse(&entry, &value);
    if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_ARRAY) return {};
    dbus_message_iter_recurse(&value, &uris);
    // An empty array reports the invalid type here, so it too gives an empty result.
    if (dbus_message_iter_get_arg_type(&uris) != DBUS_TYPE_STRING) return {};
    const char* uri = nullptr;
    dbus_message_iter_get_basic(&uris, &uri);
    // The text belongs to the message; returning it as a std::string copies it while the message
    // still lives.
    return uri;
  }
  return {};
}

// Gives 0 to 15, or -1 for a character that is no hex digit.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string PortalFileChooser::sessionBusAddress() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return address;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An unset or relative runtime folder is ignored.
  if (runtime == nullptr || *runtime != '/') return {};
  const std::string socket = std::string(runtime) + "/bus";
  struct stat info {};
  // Only a socket owned by this user counts; otherwise the address stays empty and choose reports
  // noChooser.
  if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != ::getuid()) return {};
  return "unix:path=" + socket;
}

std::string PortalFileChooser::pathOfFileUri(const std::string& uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.compare(0, kScheme.size(), kScheme) != 0) return {};
  const std::string rest = uri.substr(kScheme.size());
  // Only this machine's files: an empty host or "localhost".
  const std::size_t slash = rest.find('/');
  if (slash == std::string::npos || (slash != 0 && rest.compare(0, slash, "localhost") != 0)) return {};
  std::string path;
  // Starting at the slash drops the host and makes the result absolute.
  for (std::size_t i = slash; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    // Both digits must lie within the text. A cut-off "%4" at the end leaves high at -1, which
    // makes low -1 and rejects the whole address.
    const int high = i + 2 < rest.size() ? hexDigit(rest[i + 1]) : -1;
    const int low = high >= 0 ? hexDigit(rest[i + 2]) : -1;
    if (low < 0) return {};
    // "%41" gives 4 * 16 + 1 = 65, the letter A; the loop's own step then passes the second digit.
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  // A path holds no zero byte.
  return path.find('\0') == std::string::npos ? path : std::string();
}

// The lock covers just this look, so close never has to wait for the dialog.
bool PortalFileChooser::closed() {
  std::lock_guard<std::mutex> lock(mutex_);
  return closed_;
}

// The flag is never cleared, so later calls to choose return a default Choice without showing a
// dialog.
void PortalFileChooser::close() {
  std::lock_guard<std::mutex> lock(mutex_);
  closed_ = true;
}

FileChooser::Choice PortalFileChooser::choose(const std::filesystem::path& folder) {
  Choice choice;
  if (closed()) return choice;
  const std::string address = sessionBusAddress();
  std::string error;
  // A failed connection leaves bus null and thus version 0, the same outcome as a bus without a
  // portal.
  Connection bus = address.empty() ? nullptr : connect(address, error);
  const dbus_uint32_t version = bus ? chooserVersion(bus.get()) : 0;
  if (version == 0) {
    choice.status = Choice::Status::noChooser;
    return choice;
  }
  const auto failed = [&choice](std::string why) {
    choice.status = Choice::Status::failed;
    choice.error = "the desktop's file chooser " + why;
    return choice;
  };

  static std::atomic<unsigned> requests{0};
  // The process number sets programs apart and the counter sets calls within this one apart, so no
  // two requests share a path.
  const std::string token = "brelo_chess_" + std::to_string(::getpid()) + "_" + std::to_string(++requests);
  std::string path = requestPath(bus.get(), token);
  // Passing no error makes this send without waiting. Order is kept on the connection, so the bus
  // has the rule before OpenFile reaches it.
  dbus_bus_add_match(bus.get(), responseRule(path).c_str(), nullptr);

  Message call(dbus_message_new_method_call(kPortal, kPortalPath, kFileChooser, "OpenFile"));
  // OpenFile takes the parent window, the title and the options, in this order.
  DBusMessageIter args, dict;
  dbus_message_iter_init_append(call.get(), &args);
  appendString(&args, "");  // no parent window to name
  appendString(&args, kTitle);
  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &dict);
  {
    DBusMessageIter entry, value;
    openEntry(&dict, &entry, &value, "handle_token", "s");
    // The portal ends its request path with this token, which is what makes the path in the rule
    // predictable.
    appendString(&value, token);
    closeEntry(&dict, &entry, &value);
  }
  appendFilters(&dict);
  // Version 3 added the start folder.
  if (version >= 3 && !folder.empty()) appendFolder(&dict, folder.string());
  dbus_message_iter_close_container(&args, &dict);

  BusError failure;
  // A Response that arrives during this wait stays queued in the connection for the loop below.
  Message reply(dbus_connection_send_with_reply_and_block(bus.get(), call.get(), kCallTimeoutMs, &failure.error));
  const char* handle = nullptr;
  if (!reply || !dbus_message_get_args(reply.get(), &failure.error, DBUS_TYPE_OBJECT_PATH, &handle, DBUS_TYPE_INVALID))
    return failed("refused: " + failure.text());
  // Older portals choose the path themselves.
  if (path != handle) {
    // handle points into reply, so the path is copied. The first rule stays in force, and the loop
    // tells signals apart by path.
    path = handle;
    dbus_bus_add_match(bus.get(), responseRule(path).c_str(), nullptr);
  }

  for (;;) {
    if (closed()) {
      // Asks the portal to take its dialog down. Sending only queues the message, and the
      // connection closes on return, so it has to be flushed first.
      Message close(dbus_message_new_method_call(kPortal, path.c_str(), kRequest, "Close"));
      dbus_connection_send(bus.get(), close.get(), nullptr);
      dbus_connection_flush(bus.get());
      return choice;
    }
    if (!dbus_connection_read_write(bus.get(), kPollMs)) return failed("went away: the session bus closed");
    // read_write only moves bytes into the queue, so everything waiting is taken out here before
    // the next poll. Unrelated messages, such as the bus's own signals, are dropped.
    while (Message message{dbus_connection_pop_message(bus.get())}) {
      if (!dbus_message_is_signal(message.get(), kRequest, "Response") ||
          path != (dbus_message_get_path(message.get()) ? dbus_message_get_path(message.get()) : ""))
        continue;
      DBusMessageIter answer;
      // Starting from 2 makes an answer without a readable code count as ended without a file.
      dbus_uint32_t response = 2;
      if (dbus_message_iter_init(message.get(), &answer) &&
          dbus_message_iter_get_arg_type(&answer) == DBUS_TYPE_UINT32) {
        dbus_message_iter_get_basic(&answer, &response);
        dbus_message_iter_next(&answer);
      }
      // 0: chosen, 1: cancelled by the user, 2: ended otherwise.
      if (response == 1) return choice;
      if (response != 0) return failed("ended without a file");
      const std::string uri = firstUri(&answer);
      const std::string chosen = pathOfFileUri(uri);
      // Empty when the answer held no uris or when the address is not a local file's.
      if (chosen.empty()) return failed("chose something that is not a file here: " + uri);
      choice.status = Choice::Status::chosen;
      choice.path = chosen;
      return choice;
    }
  }
}
