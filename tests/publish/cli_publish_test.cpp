// tolvane-cli publish against the test server: what it prints, what lands on
// the server, and that the document keeps the published versions.
#include <gtest/gtest.h>

#include "../cli/cli_run.h"
#include "ftp_test_support.h"

namespace tolvane {
namespace {

TEST(CliPublish, PublishesThenOnlyWhatChanged) {
  test::FtpServer server;
  testing::TempDir dir;
  test::WriteAll(dir / "password", "secret\n");
  std::filesystem::copy_file(TOLVANE_DEMO, dir / "demo.yka");
  // Every publish below uses this same document, whose saved state the first run updates.
  const std::string target = dir / "demo.yka";
  const std::string common =
      " --server ftp://127.0.0.1 --port " + std::to_string(server.port()) + " --user alice --dir site";

  // The password comes from a file, so the output can be searched for it. Each run's exit status,
  // stdout and stderr are checked apart.
  CliRun first = Cli("publish " + target + common + " --password-file " + (dir / "password"), dir);
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  // stdout carries only the final verdict. Progress such as the export percentage and the "[n/"
  // file counters goes to stderr, along with the French notice that no earlier version was found
  // on the server, which must come out as UTF-8.
  EXPECT_EQ(first.out, "Publication OK.\n");
  EXPECT_NE(first.err.find("Exportation, phase 1: 0%"), std::string::npos);
  EXPECT_NE(first.err.find("Précédente version introuvable"), std::string::npos) << first.err;  // UTF-8
  EXPECT_NE(first.err.find("[1/"), std::string::npos);
  // Both streams are joined, so the password appears in neither.
  EXPECT_EQ((first.out + first.err).find("secret"), std::string::npos);  // never printed
  EXPECT_TRUE(std::filesystem::exists(server.root() + "/site/index.htm"));
  EXPECT_TRUE(std::filesystem::exists(server.root() + "/site/demo_ver.html"));

  // The saved document knows what is on the server: only the shared files go again.
  CliRun second = Cli("publish " + target + common + " --password-file " + (dir / "password") + " --direct", dir);
  // The document saved by the first run now names the version on the server. This run must report
  // it and send exactly three files: "[3/3]" appears and no "[4/" counter does.
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.err.find("Version actuellement sur le serveur : "), std::string::npos) << second.err;
  EXPECT_NE(second.err.find("[3/3]"), std::string::npos) << second.err;
  EXPECT_EQ(second.err.find("[4/"), std::string::npos) << second.err;

  // A wrong password draws reply 530 and exit status 1. stdout must begin with "Erreur 530" (rfind
  // at 0 tests a prefix), and stderr carries the connection message with that number.
  test::WriteAll(dir / "wrong", "nope\n");
  CliRun refused = Cli("publish " + target + common + " --password-file " + (dir / "wrong"), dir);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out.rfind("Erreur 530", 0), 0u) << refused.out;
  EXPECT_NE(refused.err.find("Impossible d'établir une connection, erreur #530"), std::string::npos) << refused.err;

  // Giving no password source, or --config 0, gives status 2, apart from the 1 of a refused login.
  EXPECT_EQ(Cli("publish " + target + common, dir).status, 2);  // no password
  EXPECT_EQ(Cli("publish " + target + common + " --config 0 --password-file " + (dir / "password"), dir).status, 2);
}

// A user name carrying line breaks would smuggle commands onto the server.
TEST(CliPublish, LoginWithALineBreakIsRefused) {
  test::FtpServer server;
  testing::TempDir dir;
  test::WriteAll(dir / "password", "secret\n");
  std::filesystem::copy_file(TOLVANE_DEMO, dir / "demo.yka");
  // The $(printf …) is expanded by a shell, so --user receives real CR and LF bytes, not backslash
  // letters.
  CliRun run = Cli("publish " + (dir / "demo.yka") + " --server 127.0.0.1 --port " + std::to_string(server.port()) +
                       " --user \"$(printf 'alice\\r\\nMKD /pwned\\r\\nUSER alice')\" --password-file " +
                       (dir / "password"),
                   dir);
  EXPECT_EQ(run.status, 1);
  // The refusal comes out on stdout after "Erreur " and on stderr after "Erreur!: ", and the exit
  // status is 1.
  EXPECT_EQ(run.out,
            "Erreur Le nom d'utilisateur ou le mot de passe contient un retour à la ligne ou un caractère nul : "
            "connexion refusée.\n");
  EXPECT_NE(run.err.find("Erreur!: Le nom d'utilisateur ou le mot de passe contient un retour à la ligne ou un "
                         "caractère nul : connexion refusée.\n"),
            std::string::npos)
      << run.err;
  // The server root stays empty: no /pwned folder and no published file.
  EXPECT_TRUE(std::filesystem::is_empty(server.root()));
}

// The whole run over explicit TLS, trusting the server's own certificate.
TEST(CliPublish, OverTlsWithTheServersCertificate) {
  testing::TempDir dir;
  const std::string cert = dir / "server.pem";
  // The certificate is made for the loopback address, and the server uses it for explicit TLS.
  ASSERT_TRUE(test::MakeLoopbackCertificate(cert));
  test::FtpServer server({"--tls", cert});
  test::WriteAll(dir / "password", "secret\n");
  std::filesystem::copy_file(TOLVANE_DEMO, dir / "demo.yka");
  const std::string common = "publish " + (dir / "demo.yka") + " --server 127.0.0.1 --port " +
                             std::to_string(server.port()) + " --user alice --password-file " + (dir / "password") +
                             " --ftps";
  // Without --ca-file, the server's own certificate is not trusted, so the run fails and nothing
  // is uploaded. No --dir is given here, so files would land in the server root.
  CliRun untrusted = Cli(common, dir);
  EXPECT_EQ(untrusted.status, 1);
  EXPECT_NE(untrusted.out, "Publication OK.\n");
  EXPECT_FALSE(std::filesystem::exists(server.root() + "/demo_ver.html"));

  // The same certificate given as --ca-file is trusted, and the whole publish goes through.
  CliRun trusted = Cli(common + " --ca-file " + cert, dir);
  ASSERT_EQ(trusted.status, 0) << trusted.out << trusted.err;
  EXPECT_EQ(trusted.out, "Publication OK.\n");
  EXPECT_TRUE(std::filesystem::exists(server.root() + "/index.htm"));
  EXPECT_TRUE(std::filesystem::exists(server.root() + "/demo_ver.html"));
}

}  // namespace
}  // namespace tolvane
