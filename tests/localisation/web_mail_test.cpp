// The background web and mail workers against real servers on 127.0.0.1: a
// recording HTTP server and an SMTP sink, both Python scripts the fixtures start
// and stop by process id.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "localisation/mail_thread.h"
#include "localisation/web_thread.h"
#include "platform/fakes/scripted_messages.h"
#include "server_process.h"

// Runs the background web and mail workers end to end against real local servers. Each fixture
// starts a server script, hands requests to TNyWebThread::Start or TNyMailThread::Start with a
// PendingCalls queue standing in for the main thread, and pumps that queue with RunUntil until
// every Outcome is filled. The servers report each request or accepted message as one line of
// blank-separated fields, with the binary parts in hex, which FromHex and Fields unpack into
// Received or Mail. LocalSocket supplies ports that refuse connections or never answer, for the
// failure cases. Handlers record their thread id so each test can check that results reach the
// main thread.
extern char** environ;

namespace tolvane {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A proxy from the environment must not stand between us and 127.0.0.1. Set
// before any test starts a thread.
class NoProxy : public ::testing::Environment {
 public:
  // Both spellings are set so the setting holds whichever case is read, and the value "*" exempts
  // every host from any proxy.
  void SetUp() override {
    setenv("no_proxy", "*", 1);
    setenv("NO_PROXY", "*", 1);
  }
};
// Registering at namespace scope runs before main, so gtest calls SetUp before the first test;
// gtest owns the environment object, and the pointer exists only to make the call happen.
const auto* const kNoProxy = ::testing::AddGlobalTestEnvironment(new NoProxy);

// Each pair of hex digits becomes one byte, e.g. "410a" gives "A\n"; an odd last digit is dropped
// and an empty field decodes to an empty string.
std::string FromHex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

// Fields separated by single blanks; an empty field stays.
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    // When no blank follows, npos - start wraps and substr clamps the length, so the last field
    // runs to the end of the line; "a  b" yields "a", "", "b".
    const size_t blank = line.find(' ', start);
    out.emplace_back(line.substr(start, blank - start));
    if (blank == std::string_view::npos) return out;
    start = blank + 1;
  }
}

// A socket of our own on 127.0.0.1. Bound only, it refuses connections; listening,
// the kernel accepts them but nobody ever answers. Either way the port stays ours.
class LocalSocket {
 public:
  // The zeroed address has port 0, so the kernel picks a free port, which getsockname reads back;
  // if any step fails, port_ stays 0, and the tests check for that before use.
  explicit LocalSocket(bool listening) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), size) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0 ||
        (listening && listen(fd_, 8) != 0))
      return;
    port_ = ntohs(a.sin_port);
  }
  LocalSocket(const LocalSocket&) = delete;
  LocalSocket& operator=(const LocalSocket&) = delete;
  // The descriptor stays open until destruction so no other process can take the port while a test
  // expects it to be refused or silent.
  ~LocalSocket() {
    if (fd_ >= 0) close(fd_);
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Drains the queue, as the main thread would, until `done` holds.
bool RunUntil(PendingCalls& main, const std::function<bool()>& done) {
  // A single generous deadline covers the whole wait; false means done never held, and callers
  // turn that into an assertion failure.
  const auto deadline = Clock::now() + 60s;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    // Each pass runs whatever the workers queued for the main thread, so handlers fire here, on
    // the calling thread, before done is checked again.
    main.WaitAndRun(20ms);
  }
  return true;
}

// What the main thread learnt about one request.
struct Outcome {
  // Set by on_finished for web requests or on_complete for mail; the tests wait until every
  // outcome has one.
  std::optional<BackgroundResult> finished;
  // Counts on_complete calls, which the web tests expect only for a 2xx answer.
  int completions = 0;
  // Becomes true if any handler runs on a thread other than the one that started the request.
  bool off_main_thread = false;
  // Start resets this just before sending, so took, set in on_finished, measures the request
  // alone.
  Clock::time_point started = Clock::now();
  Clock::duration took{};
};

// --- HTTP ----------------------------------------------------------------------

struct Received {
  std::string request_line;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

// Decodes a server line of the form REQUEST <hex head> <hex body>; any other shape yields an empty
// Received, whose request line then matches no case.
Received ParseRequest(const std::string& line) {
  const auto fields = Fields(line);
  Received r;
  if (fields.size() != 3 || fields[0] != "REQUEST") return r;
  const std::string head = FromHex(fields[1]);
  r.body = FromHex(fields[2]);
  // The first CRLF ends the request line and each later CRLF-delimited piece is a header; the
  // empty line before the body has no colon and is skipped, and the loop stops once no bytes
  // follow the last CRLF.
  size_t start = 0, end = head.find("\r\n");
  r.request_line = head.substr(0, end);
  while (end != std::string::npos && end + 2 < head.size()) {
    start = end + 2;
    end = head.find("\r\n", start);
    const std::string header = head.substr(start, end - start);
    const size_t colon = header.find(':');
    if (colon == std::string::npos) continue;
    std::string name = header.substr(0, colon);
    // Names are lowered so lookups such as "user-agent" match whatever case the client sent; a
    // repeated header keeps its last value.
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    // Blanks after the colon are dropped from the value.
    r.headers[name] = header.substr(header.find_first_not_of(' ', colon + 1));
  }
  return r;
}

class WebMailHttp : public ::testing::Test {
 protected:
  // A port of 0 is taken to mean the server did not start, so each test stops here instead of
  // waiting out its timeouts.
  void SetUp() override { ASSERT_GT(server_.port(), 0) << "the HTTP test server did not start"; }

  std::string Address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server_.port()) + path;
  }

  // Both callbacks write into outcome by reference, so outcome must live until the queue has run
  // them; workers lets a test pass its own BackgroundWorkers so it can destroy them early.
  void Start(std::string address, std::optional<std::string> body, Outcome& outcome,
             std::chrono::milliseconds timeout = 30s, BackgroundWorkers* workers = nullptr) {
    TNyWebThread::Request request;
    request.address = std::move(address);
    request.body = std::move(body);
    request.timeout = timeout;
    const auto main_id = std::this_thread::get_id();
    // main_id is the thread that calls Start, which is also the thread that drains main_ in
    // RunUntil.
    request.on_complete = [&outcome, main_id](const BackgroundResult&) {
      ++outcome.completions;
      outcome.off_main_thread |= std::this_thread::get_id() != main_id;
    };
    request.on_finished = [&outcome, main_id](const BackgroundResult& result) {
      outcome.finished = result;
      outcome.took = Clock::now() - outcome.started;
      outcome.off_main_thread |= std::this_thread::get_id() != main_id;
    };
    outcome.started = Clock::now();
    TNyWebThread::Start(std::move(request), workers ? *workers : workers_, main_, messages_);
  }

  // Declared first, so it is destroyed last and the server outlives the workers that talk to it.
  ServerProcess server_{"http_recorder.py"};
  ScriptedMessages messages_;
  PendingCalls main_;
  BackgroundWorkers workers_;  // last, so its threads are joined first
};

TEST_F(WebMailHttp, RequestsArriveByteForByte) {
  std::string every_byte;
  // Every byte value, NUL, CR and LF included, to show the body is sent without any translation.
  for (int c = 0; c < 256; ++c) every_byte += static_cast<char>(c);
  struct Case {
    std::string path;
    std::optional<std::string> body;
    std::string method;
  };
  // The first path carries a query and a percent-escape that must reach the server unchanged; the
  // large body ends in a marker, so a truncated upload would show.
  const std::vector<Case> cases = {
      {"/page?a=1&b=%C3%A9", std::nullopt, "GET"},
      {"/binary", every_byte + "\r\n\r\n" + every_byte, "POST"},
      {"/empty", std::string(), "POST"},  // an empty body is still a POST
      {"/large", std::string(1500000, 'x') + "end", "POST"},
  };
  // All at once: the workers share nothing but libcurl's one-time set-up.
  std::vector<Outcome> outcomes(cases.size());
  for (size_t i = 0; i < cases.size(); ++i)
    Start(Address(cases[i].path), cases[i].body, outcomes[i]);
  ASSERT_TRUE(RunUntil(main_, [&] {
    return std::all_of(outcomes.begin(), outcomes.end(),
                       [](auto& o) { return o.finished.has_value(); });
  }));

  // The requests run at once and can arrive in any order, so they are matched by request line, not
  // by position.
  std::map<std::string, Received> arrived;  // by request line
  for (size_t i = 0; i < cases.size(); ++i) {
    // One line per request; with nothing within 30 s the assertion fails.
    const auto line = server_.NextLine(30s);
    ASSERT_TRUE(line);
    Received r = ParseRequest(*line);
    arrived[r.request_line] = r;
  }
  const std::string host = "127.0.0.1:" + std::to_string(server_.port());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].path);
    const Case& c = cases[i];
    EXPECT_EQ(outcomes[i].finished->failure, TransferFailure::None) << outcomes[i].finished->detail;
    EXPECT_EQ(outcomes[i].finished->code, 200);
    EXPECT_EQ(outcomes[i].completions, 1);
    // Handlers must run on the test thread through main_, never on a worker.
    EXPECT_FALSE(outcomes[i].off_main_thread);

    const std::string request_line = c.method + " " + c.path + " HTTP/1.1";
    ASSERT_TRUE(arrived.count(request_line));
    const Received& r = arrived[request_line];
    EXPECT_EQ(r.headers.at("user-agent"), "Tolvane[]");
    EXPECT_EQ(r.headers.at("host"), host);
    // Even the 1.5 MB body must go out with no Expect header, so the upload never waits for an
    // interim answer.
    EXPECT_FALSE(r.headers.count("expect"));
    if (c.body) {
      EXPECT_EQ(r.headers.at("content-type"), "application/octet-stream");
      EXPECT_EQ(r.headers.at("content-length"), std::to_string(c.body->size()));
      EXPECT_EQ(r.body, *c.body);
    } else {
      // A GET carries neither a content type nor a body.
      EXPECT_FALSE(r.headers.count("content-type"));
      EXPECT_EQ(r.body, "");
    }
  }
  EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(WebMailHttp, OnlyA2xxAnswerCallsTheHandler) {
  // Bound but not listening, so a connection to its port is refused.
  LocalSocket closed(false);
  ASSERT_GT(closed.port(), 0);
  struct Case {
    std::string what, address;
    std::chrono::milliseconds timeout;
    TransferFailure failure;
    long code;
    int completions;
    std::optional<std::string> body = std::nullopt;
  };
  const std::vector<Case> cases = {
      {"created", Address("/status/201"), 30s, TransferFailure::None, 201, 1},
      // The answer to the request itself counts: a redirect is not followed.
      {"redirected get", Address("/redirect"), 30s, TransferFailure::None, 302, 0},
      {"redirected post", Address("/redirect"), 30s, TransferFailure::None, 302, 0, "x=1"},
      {"server error", Address("/status/500"), 30s, TransferFailure::None, 500, 0},
      {"not found", Address("/status/404"), 30s, TransferFailure::None, 404, 0},
      {"stalling server", Address("/stall"), 1000ms, TransferFailure::TimedOut, 0, 0},
      {"closed port", "http://127.0.0.1:" + std::to_string(closed.port()) + "/", 30s,
       TransferFailure::Refused, 0, 0},
      {"local file", "file:///etc/hostname", 30s, TransferFailure::BadAddress, 0, 0},
      {"blank in the host", "http://exa mple/", 30s, TransferFailure::BadAddress, 0, 0},
      {"no address", "", 30s, TransferFailure::BadAddress, 0, 0},
  };
  std::vector<Outcome> outcomes(cases.size());
  for (size_t i = 0; i < cases.size(); ++i)
    Start(cases[i].address, cases[i].body, outcomes[i], cases[i].timeout);
  ASSERT_TRUE(RunUntil(main_, [&] {
    return std::all_of(outcomes.begin(), outcomes.end(),
                       [](auto& o) { return o.finished.has_value(); });
  }));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(outcomes[i].finished->failure, cases[i].failure) << outcomes[i].finished->detail;
    EXPECT_EQ(outcomes[i].finished->code, cases[i].code);
    // on_complete runs only for a 2xx code, while on_finished runs for every case, failures
    // included.
    EXPECT_EQ(outcomes[i].completions, cases[i].completions);
    EXPECT_FALSE(outcomes[i].off_main_thread);
    // The 1000 ms timeout is checked from both sides: not before 900 ms, and well within 15 s.
    if (cases[i].failure == TransferFailure::TimedOut) {
      EXPECT_GE(outcomes[i].took, 900ms);
      EXPECT_LT(outcomes[i].took, 15s);
    }
  }
  EXPECT_TRUE(messages_.shown().empty());  // a handler was given each time
}

TEST_F(WebMailHttp, WithoutAHandlerTheAddressAndStatusAreShown) {
  LocalSocket closed(false);
  const std::vector<std::string> addresses = {
      Address("/ok"), Address("/status/500"),
      "http://127.0.0.1:" + std::to_string(closed.port()) + "/nobody"};
  for (const auto& a : addresses) {
    TNyWebThread::Request request;
    request.address = a;
    // The body makes each request a POST; no handler is set, so the result goes to the message
    // box.
    request.body = "x=1";
    TNyWebThread::Start(std::move(request), workers_, main_, messages_);
  }
  // With no Outcome to poll, the test waits for idle workers and then runs what they queued once.
  ASSERT_TRUE(workers_.WaitIdle(60s));
  main_.RunPending();
  std::vector<std::string> shown = messages_.Texts();
  std::sort(shown.begin(), shown.end());
  // Each message is the address followed by the HTTP code in brackets; a refused connection shows
  // code 0. Both lists are sorted because the order of completion is not fixed.
  std::vector<std::string> expected = {addresses[0] + " [200]", addresses[1] + " [500]",
                                       addresses[2] + " [0]"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(shown, expected);
  for (const auto& m : messages_.shown()) EXPECT_EQ(m.kind, ScriptedMessages::Kind::Information);
}

TEST_F(WebMailHttp, ShuttingDownCancelsARequestInFlight) {
  Outcome outcome;
  // The test owns these workers so it can destroy them while the request is held.
  auto workers = std::make_unique<BackgroundWorkers>();
  Start(Address("/stall"), std::nullopt, outcome, 60s, workers.get());
  // The server's line shows the request has arrived; /stall then never answers, so the transfer is
  // in flight.
  ASSERT_TRUE(server_.NextLine(30s));  // the server holds it now
  const auto before = Clock::now();
  // Destroying the workers must cancel the transfer rather than wait out its 60 s timeout.
  workers.reset();
  EXPECT_LT(Clock::now() - before, 5s);
  // The cancelled result is queued for the main thread and only delivered here.
  main_.RunPending();
  ASSERT_TRUE(outcome.finished);
  EXPECT_EQ(outcome.finished->failure, TransferFailure::Cancelled);
  EXPECT_EQ(outcome.completions, 0);
  EXPECT_TRUE(messages_.shown().empty());
}

// --- SMTP ----------------------------------------------------------------------

TNyMailThread::Request MailRequest(std::string sender, std::string recipient, std::string subject,
                                   std::string body, std::string host,
                                   std::chrono::milliseconds timeout = 30s) {
  TNyMailThread::Request r;
  r.sender = std::move(sender);
  r.recipient = std::move(recipient);
  r.subject = std::move(subject);
  r.body = std::move(body);
  r.host = std::move(host);
  r.timeout = timeout;
  return r;
}

struct Mail {
  // Parts of one accepted message as the sink reports them: the MAIL and RCPT arguments, the raw
  // DATA, and the subject, sender name and body decoded from it.
  std::string mail_argument, rcpt_argument, data, subject, sender_name, body;
  std::string broken_words;  // encoded-words that are no UTF-8 text on their own
};

class WebMailSmtp : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(sink_.port(), 0) << "the SMTP sink did not start"; }

  std::string Host() const { return "127.0.0.1:" + std::to_string(sink_.port()); }

  // For mail, on_complete is the only handler and runs on failure too, so finished and completions
  // are set together.
  void Send(TNyMailThread::Request request, Outcome& outcome) {
    const auto main_id = std::this_thread::get_id();
    request.on_complete = [&outcome, main_id](const BackgroundResult& result) {
      ++outcome.completions;
      outcome.finished = result;
      outcome.off_main_thread |= std::this_thread::get_id() != main_id;
    };
    TNyMailThread::Start(std::move(request), workers_, main_);
  }

  // Sends and waits for the handler.
  BackgroundResult SendAndWait(TNyMailThread::Request request, Outcome& outcome) {
    Send(std::move(request), outcome);
    // EXPECT rather than ASSERT, because gtest's ASSERT needs a void function; on timeout the
    // result is a default BackgroundResult.
    EXPECT_TRUE(RunUntil(main_, [&] { return outcome.finished.has_value(); }));
    return outcome.finished.value_or(BackgroundResult{});
  }

  // Expects MAIL followed by seven hex fields; any other shape, or no line within 30 s, gives
  // nullopt.
  std::optional<Mail> NextMail() {
    const auto line = sink_.NextLine(30s);
    if (!line) return std::nullopt;
    const auto f = Fields(*line);
    if (f.size() != 8 || f[0] != "MAIL") return std::nullopt;
    return Mail{FromHex(f[1]), FromHex(f[2]), FromHex(f[3]), FromHex(f[4]),
                FromHex(f[5]), FromHex(f[6]), FromHex(f[7])};
  }

  ServerProcess sink_{"smtp_sink.py"};
  PendingCalls main_;
  BackgroundWorkers workers_;  // last, so its threads are joined first
};

// Splits on CRLF only, so a lone LF or CR stays inside a line; "a\r\nb" gives "a", "b", and
// "a\r\n" gives just "a".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    out.push_back(text.substr(start, end - start));
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

// The header block of a message, without its Date line (checked for form).
std::string HeadersWithoutDate(const std::string& data) {
  // The Date header must come first, in RFC 5322 form with a +0000 zone; the time itself cannot be
  // known, so only its form is checked.
  static const std::regex date(
      "^Date: (Mon|Tue|Wed|Thu|Fri|Sat|Sun), [0-9]{2} [A-Z][a-z]{2} [0-9]{4} "
      "[0-9]{2}:[0-9]{2}:[0-9]{2} \\+0000\r\n");
  std::smatch m;
  // On a mismatch the returned text cannot equal any expected header block, and it carries the
  // data into the failure message.
  if (!std::regex_search(data, m, date)) return "no valid Date line first: " + data;
  // The suffix is everything after the Date line, the other headers and the body together.
  return m.suffix();
}

TEST_F(WebMailSmtp, TheMessageArrivesAsComposed) {
  Outcome outcome;
  // Lines that are or start with dots, and every kind of line end.
  const auto result = SendAndWait(MailRequest("anne@example.org", "bob@example.net", "Minutes",
                                              "first\n.\n..two\r\n.hidden\rlast", Host()),
                                  outcome);
  EXPECT_EQ(result.failure, TransferFailure::None) << result.detail;
  // 250 is SMTP's success reply.
  EXPECT_EQ(result.code, 250);
  EXPECT_EQ(outcome.completions, 1);
  EXPECT_FALSE(outcome.off_main_thread);

  const auto mail = NextMail();
  ASSERT_TRUE(mail);
  // Only the address part is compared; anything after a blank is ignored.
  EXPECT_EQ(mail->mail_argument.substr(0, mail->mail_argument.find(' ')),
            "FROM:<anne@example.org>");
  EXPECT_EQ(mail->rcpt_argument, "TO:<bob@example.net>");
  // Bare LF, CRLF and bare CR all become CRLF and a final CRLF is added; the lines that are or
  // start with dots read back as given, so they must have been dot-stuffed on the way and
  // unstuffed by the sink.
  EXPECT_EQ(HeadersWithoutDate(mail->data),
            "From: anne@example.org\r\n"
            "To: bob@example.net\r\n"
            "Subject: Minutes\r\n"
            "MIME-Version: 1.0\r\n"
            "Content-Type: text/plain; charset=UTF-8\r\n"
            "Content-Transfer-Encoding: 7bit\r\n"
            "\r\n"
            "first\r\n"
            ".\r\n"
            "..two\r\n"
            ".hidden\r\n"
            "last\r\n");
}

TEST_F(WebMailSmtp, TextsDecodeToWhatWasGiven) {
  // Two 1500-character runs make a line longer than SMTP's 998 limit, with an '=', a tab and a
  // trailing blank that must all survive encoding.
  const std::string long_line = std::string(1500, 'a') + "= \t" + std::string(1500, 'b') + " ";
  std::string long_subject;
  // Forty repetitions of accented text and a check mark, far longer than one 76-character header
  // line, so the subject must be spread over several encoded-words.
  for (int i = 0; i < 40; ++i) long_subject += "réunion ✓ ";
  struct Case {
    std::string what, sender, subject, body;
    std::string subject_read, name_read, body_read;
  };
  // The last case puts CRLF into the subject, which must read back joined by a blank and never as
  // a header line of its own.
  const std::vector<Case> cases = {
      {"accents", "Anne Élise <anne@example.org>", "Réunion d'été – ordre du jour",
       "Ça marche.\nÀ bientôt", "Réunion d'été – ordre du jour", "Anne Élise",
       "Ça marche.\r\nÀ bientôt\r\n"},
      {"long subject", "anne@example.org", long_subject, "x", long_subject, "", "x\r\n"},
      {"line too long to send as it is", "\"Smith, John\" <john@example.org>", "Long",
       long_line + "\nshort", "Long", "Smith, John", long_line + "\r\nshort\r\n"},
      {"line breaks in the subject", "anne@example.org", "Hi\r\nBcc: eve@example.org", "x",
       "Hi Bcc: eve@example.org", "", "x\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome outcome;
    const auto result =
        SendAndWait(MailRequest(c.sender, "bob@example.net", c.subject, c.body, Host()), outcome);
    ASSERT_EQ(result.failure, TransferFailure::None) << result.detail;
    const auto mail = NextMail();
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject, c.subject_read);
    EXPECT_EQ(mail->sender_name, c.name_read);
    EXPECT_EQ(mail->body, c.body_read);
    // The sink reports as "0" the number of encoded-words that are not valid UTF-8 on their own,
    // so no multibyte character may be split across two words.
    EXPECT_EQ(mail->broken_words, "0");  // a decoder may take each word on its own
    // Headers are plain ASCII in lines of at most 76 characters; no line at all
    // is longer than SMTP allows.
    const std::string headers = mail->data.substr(0, mail->data.find("\r\n\r\n"));
    for (const auto& line : Lines(headers)) {
      EXPECT_LE(line.size(), 76u) << line;
      EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](unsigned char ch) { return ch < 0x80; }))
          << line;
      EXPECT_FALSE(line.starts_with("Bcc:")) << line;
    }
    // 998 is SMTP's line limit without the CRLF; the long body line must be encoded to meet it and
    // still decode back whole.
    for (const auto& line : Lines(mail->data)) EXPECT_LE(line.size(), 998u);
  }
}

TEST_F(WebMailSmtp, FailuresKeepTheServersCode) {
  // closed refuses connections; silent accepts them in the kernel but never sends the greeting.
  LocalSocket closed(false), silent(true);
  ASSERT_GT(closed.port(), 0);
  ASSERT_GT(silent.port(), 0);
  struct Case {
    std::string what, sender, recipient, host;
    std::chrono::milliseconds timeout;
    TransferFailure failure;
    long code;
  };
  const std::string local = "127.0.0.1:";
  // The sink refuses the reject@ recipient with 550, which must survive into the result; an
  // address with CR or LF, or a recipient without a domain, must be refused as BadAddress.
  const std::vector<Case> cases = {
      {"recipient rejected", "anne@example.org", "reject@example.net", Host(), 30s,
       TransferFailure::Failed, 550},
      {"closed port", "anne@example.org", "bob@example.net", local + std::to_string(closed.port()),
       30s, TransferFailure::Refused, 0},
      {"server never greets", "anne@example.org", "bob@example.net",
       local + std::to_string(silent.port()), 700ms, TransferFailure::TimedOut, 0},
      {"blank in the host", "anne@example.org", "bob@example.net", "exa mple", 30s,
       TransferFailure::BadAddress, 0},
      {"port out of range", "anne@example.org", "bob@example.net", "127.0.0.1:65536", 30s,
       TransferFailure::BadAddress, 0},
      {"command in the sender", "anne@example.org>\r\nRCPT TO:<eve@example.org", "bob@example.net",
       Host(), 30s, TransferFailure::BadAddress, 0},
      {"recipient without domain", "anne@example.org", "bob", Host(), 30s,
       TransferFailure::BadAddress, 0},
  };
  std::vector<Outcome> outcomes(cases.size());
  for (size_t i = 0; i < cases.size(); ++i)
    Send(
        MailRequest(cases[i].sender, cases[i].recipient, "s", "b", cases[i].host, cases[i].timeout),
        outcomes[i]);
  ASSERT_TRUE(RunUntil(main_, [&] {
    return std::all_of(outcomes.begin(), outcomes.end(),
                       [](auto& o) { return o.finished.has_value(); });
  }));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(outcomes[i].finished->failure, cases[i].failure) << outcomes[i].finished->detail;
    EXPECT_EQ(outcomes[i].finished->code, cases[i].code);
    // Unlike the web handler, the mail handler runs exactly once for every outcome, failure or
    // not.
    EXPECT_EQ(outcomes[i].completions, 1);
    EXPECT_FALSE(outcomes[i].off_main_thread);
  }
  // A short wait for a line that must not come: none of these cases may deliver a message.
  EXPECT_FALSE(sink_.NextLine(200ms)) << "no message may have been accepted";
}

TEST(WebMailSmtpHost, ReadsHostAndPort) {
  struct Case {
    std::string text;
    std::optional<SmtpEndpoint> endpoint;
  };
  // Blanks around the text are trimmed, the port defaults to 25 and must lie from 1 to 65535, and
  // a bare IPv6 address gains brackets; user parts, paths, blanks, CR/LF, unclosed brackets and a
  // bracketed name that is no address are refused.
  const std::vector<Case> cases = {
      {"mail.example.org", SmtpEndpoint{"mail.example.org", 25}},
      {" mail.example.org:2525 ", SmtpEndpoint{"mail.example.org", 2525}},
      {"127.0.0.1:65535", SmtpEndpoint{"127.0.0.1", 65535}},
      {"[::1]:26", SmtpEndpoint{"[::1]", 26}},
      {"[::1]", SmtpEndpoint{"[::1]", 25}},
      {"fe80::1", SmtpEndpoint{"[fe80::1]", 25}},
      {"", std::nullopt},
      {"host:", std::nullopt},
      {"host:0", std::nullopt},
      {"host:65536", std::nullopt},
      {"host:25x", std::nullopt},
      {"host:-25", std::nullopt},
      {"user@host", std::nullopt},
      {"host/path", std::nullopt},
      {"ho st", std::nullopt},
      {"host\r\n", std::nullopt},
      {"[::1", std::nullopt},
      {"[::1]x", std::nullopt},
      {"[host]:25", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseSmtpHost(c.text), c.endpoint) << "'" << c.text << "'";
}

}  // namespace
}  // namespace tolvane
