/*
 * Wraps libcurl so that each FTP command runs on one reused easy handle driven through a multi
 * handle, which keeps the control connection open between commands. Each command builds a Transfer
 * on the stack. Prepare resets the easy handle and points every callback at that Transfer, and
 * Perform runs it through Drive and maps libcurl's result to a reply code or a negative local
 * code. The callbacks record the last reply text, the reply that closed a data transfer, progress,
 * the abort flag and the command count. Paths are kept absolute against currentDir_ and turned
 * into escaped addresses rooted at the server's top folder.
 */
#include "publish/ftp_client.h"

#include "common/ansi.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tolvane {
namespace {

CURL* Easy(void* handle) { return static_cast<CURL*>(handle); }

// curl_global_init must run once per process before any handle is made; call_once keeps that true
// even when clients are built on several threads.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

// Names are the document's text; the wire speaks UTF-8.
bool Append(Slist& list, const std::string& line) {
  // curl_slist_append returns the list's head, or null with the old list untouched; release then
  // reset hands the head to the guard without freeing the old head while it is still part of the
  // grown list.
  curl_slist* grown = curl_slist_append(list.get(), AnsiToUtf8(line).c_str());
  if (!grown) return false;
  list.release();
  list.reset(grown);
  return true;
}

// A name that could end a command line and start another one.
bool Unsafe(const std::string& s) { return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

// Percent-encodes one path segment so spaces and reserved characters survive in the URL; a failed
// escape yields an empty segment.
std::string Escaped(CURL* easy, const std::string& segment) {
  char* e = curl_easy_escape(easy, segment.c_str(), static_cast<int>(segment.size()));
  std::string out = e ? e : "";
  curl_free(e);
  return out;
}

}  // namespace

// Lives on the stack of one command; libcurl's callbacks reach it through the pointers set in
// Prepare, so it must outlive Drive.
struct TMyFtpClient::Transfer {
  TMyFtpClient* client = nullptr;
  std::string* sink = nullptr;
  const std::string* memory = nullptr;
  size_t position = 0;
  FILE* file = nullptr;
  Slist quote, postquote;
  char error[CURL_ERROR_SIZE] = {};
  // The reply that closed the transfer (the first final one after a 1xx),
  // which commands sent after it must not hide.
  bool preliminary = false;
  int transferCode = 0;
  std::string transferText;
  ~Transfer() {
    if (file) std::fclose(file);
  }
};

// If either handle cannot be made, easy_ ends up null and every command then returns kNotStarted.
TMyFtpClient::TMyFtpClient() {
  GlobalInit();
  easy_ = curl_easy_init();
  multi_ = curl_multi_init();
  if (!multi_ && easy_) {
    curl_easy_cleanup(Easy(easy_));
    easy_ = nullptr;
  }
}

TMyFtpClient::~TMyFtpClient() {
  if (easy_) curl_easy_cleanup(Easy(easy_));
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

int TMyFtpClient::Drive(void* handle) {
  // The transfer is driven here rather than by curl_easy_perform: between
  // the passive-mode reply and the data connection libcurl can have no
  // socket to wait on and would sleep a full second per file. Polling in
  // short slices lets it move on at once (and lets Abort act at once).
  CURLM* multi = static_cast<CURLM*>(multi_);
  CURL* e = Easy(handle);
  if (curl_multi_add_handle(multi, e) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_OK;
  bool finished = false;
  for (;;) {
    int running = 0;
    // A failure of the multi handle itself is reported as out of memory, which Perform maps to
    // kConnectionLost.
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_OUT_OF_MEMORY;
      break;
    }
    int queued = 0;
    // Drains every queued message and keeps only the done message for this handle.
    while (CURLMsg* m = curl_multi_info_read(multi, &queued))
      if (m->msg == CURLMSG_DONE && m->easy_handle == e) {
        result = m->data.result;
        finished = true;
      }
    // The loop also ends when nothing is running any more; without a done message the result then
    // stays CURLE_OK.
    if (finished || !running) break;
    if (abort_) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    long wait = 0;
    curl_multi_timeout(multi, &wait);
    // libcurl's suggested wait is capped at 2 ms, and -1 (no timer set) becomes 2 ms too, so the
    // loop returns to check abort_ within about that long.
    if (wait < 0 || wait > 2) wait = 2;
    curl_multi_poll(multi, nullptr, 0, static_cast<int>(wait), nullptr);
  }
  // The handle is removed whatever the outcome, so the next command can add it again.
  curl_multi_remove_handle(multi, e);
  return result;
}

void TMyFtpClient::SetServer(const FtpServerAddress& server) {
  // Only a change of host, port, user or TLS mode clears connected_; a new password, passive
  // setting or time-out keeps it.
  if (!server.SameSession(server_)) connected_ = false;
  server_ = server;
}

std::string TMyFtpClient::Absolute(const std::string& path) const {
  // Relative paths are appended to currentDir_, which ends with '/'. With currentDir_ "/www/",
  // "img//a.png" becomes "/www/img/a.png"; an empty path gives the current folder.
  std::string p = path.empty() || path[0] != '/' ? currentDir_ + path : path;
  // Collapse doubled separators; "." and ".." are left to the server.
  std::string out;
  for (char c : p)
    if (!(c == '/' && !out.empty() && out.back() == '/')) out += c;
  return out.empty() ? "/" : out;
}

std::string TMyFtpClient::HomeAddress() const {
  // A host containing ':' is taken as an IPv6 literal and bracketed so the port suffix stays
  // separate.
  const std::string host = server_.host.find(':') != std::string::npos ? "[" + server_.host + "]" : server_.host;
  return "ftp://" + host + ":" + std::to_string(server_.port) + "/";
}

std::string TMyFtpClient::Address(const std::string& path, bool folder) const {
  // The leading "%2F" makes libcurl start from the server's root instead of the login folder, so
  // absolute paths mean what they say.
  std::string url = HomeAddress() + "%2F";
  const std::string abs = Absolute(path);
  size_t start = 1;
  // Each segment between slashes is converted to UTF-8 and escaped on its own, with the separators
  // kept. For "/www/a b" the loop adds "www/" and then "a%20b"; for "/" it adds nothing.
  while (start < abs.size()) {
    size_t end = abs.find('/', start);
    if (end == std::string::npos) end = abs.size();
    url += Escaped(Easy(easy_), AnsiToUtf8(abs.substr(start, end - start)));
    if (end < abs.size()) url += '/';
    start = end + 1;
  }
  // The root address already ends in "%2F"; libcurl takes a trailing '/' as a folder to enter or
  // list rather than a file.
  if (folder && url.back() != '/' && !url.ends_with("%2F")) url += '/';
  return url;
}

size_t TMyFtpClient::OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  // libcurl hands one reply line per call; it is stripped of its line end before being checked.
  std::string line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // The last line of a reply: three digits and a blank.
  if (line.size() >= 4 && std::isdigit(static_cast<unsigned char>(line[0])) && line[3] == ' ') {
    t->client->lastText_ = Utf8ToAnsi(line);
    // lastText_ always follows the newest final line; transferCode is set only once, by the first
    // final reply after any 1xx.
    if (line[0] == '1') {
      t->preliminary = true;
    } else if (t->preliminary && t->transferCode == 0) {
      t->transferCode = std::atoi(line.substr(0, 3).c_str());
      t->transferText = t->client->lastText_;
    }
  }
  return size * count;
}

int TMyFtpClient::OnXfer(void* user, int64_t, int64_t dlnow, int64_t, int64_t ulnow) {
  auto* t = static_cast<Transfer*>(user);
  // Reports downloaded plus uploaded bytes; a nonzero return makes libcurl stop with
  // CURLE_ABORTED_BY_CALLBACK.
  if (t->client->OnProgress) t->client->OnProgress(dlnow + ulnow);
  return t->client->abort_ ? 1 : 0;
}

int TMyFtpClient::OnDebug(void*, int type, char* data, size_t size, void* user) {
  // Outgoing command text is counted by line breaks, one per command sent.
  if (type == CURLINFO_HEADER_OUT) {
    auto* client = static_cast<TMyFtpClient*>(user);
    for (size_t i = 0; i < size; ++i)
      if (data[i] == '\n') ++client->commands_;
  }
  return 0;
}

namespace {

size_t WriteToSink(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<std::string*>(user);
  // With no sink the bytes are accepted and dropped, as for body-less commands.
  if (sink) sink->append(data, size * count);
  return size * count;
}

size_t ReadSource(char* buffer, size_t size, size_t count, void* user) {
  auto* t = static_cast<TMyFtpClient::Transfer*>(user);
  const size_t want = size * count;
  if (t->file) {
    const size_t n = std::fread(buffer, 1, want, t->file);
    // A short read without an error is the end of the file; a read error aborts the upload.
    if (n < want && std::ferror(t->file)) return CURL_READFUNC_ABORT;
    return n;
  }
  if (!t->memory) return 0;
  // Clamping position to the size makes n zero once the stream is spent, which libcurl takes as
  // the end of the upload.
  const size_t n = std::min(want, t->memory->size() - std::min(t->position, t->memory->size()));
  std::memcpy(buffer, t->memory->data() + t->position, n);
  t->position += n;
  return n;
}

}  // namespace

void TMyFtpClient::Prepare(Transfer& t, const std::string& address, bool cwdEachFolder) {
  CURL* e = Easy(easy_);
  // The easy handle serves every command; reset drops options left by the previous one, such as
  // NOBODY, UPLOAD or QUOTE, while open connections are kept.
  curl_easy_reset(e);
  t.client = this;
  curl_easy_setopt(e, CURLOPT_URL, address.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(e, CURLOPT_USERNAME, server_.user.c_str());
  curl_easy_setopt(e, CURLOPT_PASSWORD, server_.password.c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // A time-out of zero or less falls back to 30 seconds. It bounds connecting, each reply, the
  // wait for an active data connection, and a transfer that moves less than one byte per second
  // for that long.
  const long timeout = server_.timeoutSeconds > 0 ? server_.timeoutSeconds : 30;
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, timeout);
  curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
  curl_easy_setopt(e, CURLOPT_ACCEPTTIMEOUT_MS, timeout * 1000);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, timeout);
  // A null FTPPORT keeps passive mode; "-" asks for active mode on the default local address.
  curl_easy_setopt(e, CURLOPT_FTPPORT, server_.passive ? nullptr : "-");
  // MULTICWD enters the folders one CWD at a time; SINGLECWD sends the whole path in a single CWD.
  curl_easy_setopt(e, CURLOPT_FTP_FILEMETHOD,
                   static_cast<long>(cwdEachFolder ? CURLFTPMETHOD_MULTICWD : CURLFTPMETHOD_SINGLECWD));
  curl_easy_setopt(e, CURLOPT_TRANSFERTEXT, 0L);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &TMyFtpClient::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteToSink);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.sink);
  // Progress must be on for the transfer callback, and so for Abort and OnProgress, to be called.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &TMyFtpClient::OnXfer);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
  if (server_.tls) {
    curl_easy_setopt(e, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // With verifyTls off, both the certificate check and the host name check are disabled.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, server_.verifyTls ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, server_.verifyTls ? 2L : 0L);
    if (!server_.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, server_.caFile.c_str());
  }
  // Verbose output is turned on only so OnDebug sees the outgoing commands.
  if (countCommands) {
    curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, &TMyFtpClient::OnDebug);
    curl_easy_setopt(e, CURLOPT_DEBUGDATA, this);
  }
}

int TMyFtpClient::Perform(Transfer& t) {
  // Checked here, before anything goes out, because any command may log in
  // again when the connection was lost.
  if (!server_.LoginSendable()) {
    lastText_ = Utf8ToAnsi(kUnsendableLogin);
    return ftp_reply::kNotStarted;
  }
  CURL* e = Easy(easy_);
  // Set here because Prepare's reset would clear them, and Store fills its list only after Prepare
  // has run.
  if (t.quote) curl_easy_setopt(e, CURLOPT_QUOTE, t.quote.get());
  if (t.postquote) curl_easy_setopt(e, CURLOPT_POSTQUOTE, t.postquote.get());
  const CURLcode rc = static_cast<CURLcode>(Drive(e));
  // Store reads this to tell a refused rename from a failed upload.
  quoteFailed_ = rc == CURLE_QUOTE_ERROR;
  long code = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &code);
  // Success with no reply code recorded is reported as 200.
  if (rc == CURLE_OK) return code > 0 ? static_cast<int>(code) : 200;
  if (rc == CURLE_ABORTED_BY_CALLBACK) {
    lastText_ = "Interrupted";
    return ftp_reply::kInterrupted;
  }
  // libcurl's error buffer is more precise than the generic message for the code, so it is
  // preferred when set.
  const std::string detail = t.error[0] ? t.error : curl_easy_strerror(rc);
  int result;
  switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT: result = ftp_reply::kCannotConnect; break;
    case CURLE_OPERATION_TIMEDOUT: result = ftp_reply::kTimedOut; break;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE: result = ftp_reply::kTlsFailed; break;
    case CURLE_READ_ERROR: result = ftp_reply::kLocalFile; break;
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT: result = ftp_reply::kTransferFailed; break;
    default: result = ftp_reply::kConnectionLost; break;
  }
  // A refusal the server gave keeps its code (libcurl reports a 421 as a
  // time-out); a broken or silent connection is ours to name.
  if (code >= 400) result = static_cast<int>(code);
  else lastText_ = detail;
  // Negative codes, 421 (service closing) and 530 (not logged in) mark the session as lost.
  if (result < 0 || result == 421 || result == 530) connected_ = false;
  return result;
}

int TMyFtpClient::Open() {
  if (!easy_) return ftp_reply::kNotStarted;
  Transfer t;
  // Log in where the server puts us, without changing folder.
  Prepare(t, HomeAddress(), false);
  // NOBODY on the home address makes libcurl log in and stop without listing or transferring
  // anything.
  curl_easy_setopt(Easy(easy_), CURLOPT_NOBODY, 1L);
  const int code = Perform(t);
  if (!ftp_reply::IsSuccess(code)) return code;
  connected_ = true;
  char* entry = nullptr;
  curl_easy_getinfo(Easy(easy_), CURLINFO_FTP_ENTRY_PATH, &entry);
  // The entry path is the server's PWD answer; anything that is not absolute falls back to "/",
  // and "/home/u" becomes "/home/u/".
  currentDir_ = entry && entry[0] == '/' ? Utf8ToAnsi(entry) : "/";
  if (currentDir_.back() != '/') currentDir_ += '/';
  return code;
}

int TMyFtpClient::Quit() {
  // Closing the connections sends QUIT on the open one.
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
  // A fresh multi handle holds no cached connection, so the next command connects and logs in
  // again.
  multi_ = curl_multi_init();
  connected_ = false;
  // The reply is set locally; no answer from the server is read.
  lastText_ = "221 Goodbye.";
  return 221;
}

int TMyFtpClient::ChangeDir(const std::string& folder) {
  if (!easy_) return ftp_reply::kNotStarted;
  // A name with CR, LF or NUL is refused before anything is sent, as in every command that takes a
  // path.
  if (Unsafe(folder)) return ftp_reply::kNotStarted;
  std::string target = Absolute(folder);
  // The trailing '/' makes the address a folder, so libcurl changes into it; currentDir_ keeps
  // that same form.
  if (target.back() != '/') target += '/';
  Transfer t;
  Prepare(t, Address(target, true), false);
  curl_easy_setopt(Easy(easy_), CURLOPT_NOBODY, 1L);
  const int code = Perform(t);
  if (ftp_reply::IsSuccess(code)) currentDir_ = target;
  return code;
}

int TMyFtpClient::List(const std::string& folder) {
  if (!easy_ || Unsafe(folder)) return ftp_reply::kNotStarted;
  ListingStream.clear();
  Transfer t;
  t.sink = &ListingStream;
  Prepare(t, Address(folder, true), false);
  const int code = Perform(t);
  // The listing arrives in UTF-8 and is converted before parsing, so the names in Listing use the
  // document's encoding.
  ListingStream = Utf8ToAnsi(ListingStream);
  Listing.Reset(ListingStream);
  return code;
}

int TMyFtpClient::Retrieve(const std::string& path, std::string& into) {
  if (!easy_ || Unsafe(path)) return ftp_reply::kNotStarted;
  Transfer t;
  // Bytes are appended to into, which is not cleared first.
  t.sink = &into;
  Prepare(t, Address(path, false), false);
  return Perform(t);
}

int TMyFtpClient::Store(const std::string& path, const FtpSource& source, const std::string& temporaryPath,
                        bool* renameRefused, bool cwdEachFolder) {
  if (renameRefused) *renameRefused = false;
  if (!easy_ || Unsafe(path) || Unsafe(temporaryPath)) return ftp_reply::kNotStarted;
  Transfer t;
  int64_t size = 0;
  if (source.memory) {
    t.memory = source.memory;
    // A start beyond the stream's end sends zero bytes rather than reading past it.
    t.position = std::min(source.start, source.memory->size());
    size = static_cast<int64_t>(source.memory->size() - t.position);
  } else {
    // Only a regular file is sent: opened without blocking, so that a FIFO
    // in its place cannot hold the session, and checked before any read.
    struct stat st {};
    std::string problem;
    const int fd = ::open(source.file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &st) != 0) problem = std::strerror(errno);
    else if (!S_ISREG(st.st_mode)) problem = "not a regular file";
    else if (!(t.file = ::fdopen(fd, "rb"))) problem = std::strerror(errno);
    if (!problem.empty()) {
      // When fdopen failed the descriptor is still open and is closed here; once fdopen succeeds
      // the FILE owns it and Transfer's destructor closes it.
      if (fd >= 0 && !t.file) ::close(fd);
      lastText_ = Utf8ToAnsi("Cannot read " + source.file + ": " + problem);
      return ftp_reply::kLocalFile;
    }
    size = st.st_size;
  }
  const bool viaTemporary = !temporaryPath.empty();
  // cwdEachFolder changes only how libcurl walks to the target folder, not what is stored.
  Prepare(t, Address(viaTemporary ? temporaryPath : path, false), cwdEachFolder);
  CURL* e = Easy(easy_);
  curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(e, CURLOPT_READFUNCTION, &ReadSource);
  curl_easy_setopt(e, CURLOPT_READDATA, &t);
  curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
  // Postquote commands run only after the upload has completed, so the target is replaced by
  // complete data alone; both names are made absolute so they do not depend on the folder libcurl
  // changed into.
  if (viaTemporary &&
      (!Append(t.postquote, "RNFR " + Absolute(temporaryPath)) || !Append(t.postquote, "RNTO " + Absolute(path))))
    return ftp_reply::kNotStarted;
  int code = Perform(t);
  // The rename runs after the data has arrived: a quote failure is the rename's.
  if (viaTemporary && renameRefused && quoteFailed_) *renameRefused = true;
  // A store that went through answers with the transfer's reply, not the rename's.
  if (viaTemporary && ftp_reply::IsSuccess(code) && t.transferCode > 0) {
    code = t.transferCode;
    lastText_ = t.transferText;
  }
  return code;
}

// Every command is checked and appended before Prepare, so one unsafe command stops them all
// before anything is sent.
int TMyFtpClient::Quote(const std::vector<std::string>& commands) {
  if (!easy_) return ftp_reply::kNotStarted;
  Transfer t;
  for (const auto& c : commands)
    if (Unsafe(c) || !Append(t.quote, c)) return ftp_reply::kNotStarted;
  Prepare(t, HomeAddress(), false);
  // The commands go out as QUOTE before a body-less request on the home address, so nothing else
  // is listed or transferred.
  curl_easy_setopt(Easy(easy_), CURLOPT_NOBODY, 1L);
  return Perform(t);
}

}  // namespace tolvane
