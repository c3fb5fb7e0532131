/*
 * Checks how an error report becomes a mail and how it is sent, against a local SMTP test server
 * with certificates made for the run. The sending tests start a server, pass its port and
 * authority file in a MailServer, and read back what arrived. Their results keep two questions
 * apart: whether a connection was made and whether the mail was sent. The address, host and
 * message tests call the single steps directly and need no server or certificates.
 */
#include "platform/base/Exception.h"
#include "platform/base/Files.h"
#include "shell/core/ErrorMail.h"
#include "tests/shell/core/SmtpServer.h"

#include "tests/support/TempFolder.h"
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The certificates are made once and shared by the tests of this fixture; each server then works
// in a folder of its own.
class ErrorMail : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, so the folder outlives this function and is still there when the tests copy from
        // it.
        static TempDir scratch;
        folder = scratch / "errormail-ca";
        fs::remove_all(folder);
        fs::create_directories(folder);
        haveCertificates = smtptest::MakeCertificates(folder);
    }
    void SetUp() override {
        // Without certificates no server can offer TLS, so the tests are skipped instead of
        // failing on a machine where openssl does not work.
        if (!haveCertificates)
            GTEST_SKIP() << "openssl could not make the test certificates";
    }
    // Gives a server a fresh folder with copies of its certificate, key and authority file. An
    // existing folder of that name is emptied first, so two servers running at the same time need
    // different names.
    fs::path ServerFolder(const char* name) {
        const fs::path f = folder / name;
        fs::remove_all(f);
        fs::create_directories(f);
        for (const char* file : {"server.pem", "server.key", "ca.pem"})
            fs::copy_file(folder / file, f / file);
        return f;
    }
    // The body has letters beyond ASCII and bare "\n" line ends, so the sending test also covers
    // the encoding and the line ends. The last field, the attachment, is empty.
    static ErrorReport Report() {
        return {"user@example.se", "dev@example.se", "Error report from YRLA user",
                "Rad ett: åäö\nRad två\n", {}};
    }
    static fs::path folder;
    static bool haveCertificates;
};
fs::path ErrorMail::folder;
bool ErrorMail::haveCertificates = false;

TEST_F(ErrorMail, SentOverStartTlsAndReadBackByAnotherParser) {
    const fs::path f = ServerFolder("plain");
    smtptest::Server server(f, true);
    ASSERT_GT(server.Port(), 0);
    const fs::path project = f / "Projekt åäö.pro";
    // The length 10 is given because the data holds a zero byte; without it the string would end
    // after "proj". The zero byte and the CR LF must come back unchanged from the attachment.
    ASSERT_EQ(base::WriteFileAtomic(project, std::string("proj\0ect\r\n", 10)), "");

    ErrorReport report = Report();
    report.Attachment = project;
    MailServer host{"127.0.0.1:" + std::to_string(server.Port()), "", "", server.CaFile()};
    const SendResult sent = SendErrorReport(host, report);
    ASSERT_TRUE(sent.Sent) << sent.Error;

    // The same report goes out again without its attachment, to the same server. The second mail
    // must have the same body and no attachment entry.
    report.Attachment.clear();
    ASSERT_TRUE(SendErrorReport(host, report).Sent);

    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 2u);
    // A copy, because mails is const and operator[] on a map may insert. The second mail is read
    // with count() and at() instead.
    auto m = mails[0];
    EXPECT_EQ(m["envelope-from"], "<user@example.se>");
    EXPECT_EQ(m["envelope-to"], "<dev@example.se>");
    EXPECT_EQ(m["from"], "user@example.se");
    EXPECT_EQ(m["to"], "dev@example.se");
    EXPECT_EQ(m["subject"], "Error report from YRLA user");
    // Mail lines end in CR LF, so each "\n" of the report arrives as "\r\n".
    EXPECT_EQ(m["body"], "Rad ett: åäö\r\nRad två\r\n");
    EXPECT_EQ(m["attachment-0.name"], "Projekt åäö.pro");
    EXPECT_EQ(m["attachment-0.data"], std::string("proj\0ect\r\n", 10));
    EXPECT_EQ(mails[1].count("attachment-0.name"), 0u);
    EXPECT_EQ(mails[1].at("body"), "Rad ett: åäö\r\nRad två\r\n");
}

TEST_F(ErrorMail, NothingIsSentWithoutTlsOrWithAnUnknownAuthority) {
    const fs::path f = ServerFolder("notls");
    smtptest::Server plain(f, false);
    ASSERT_GT(plain.Port(), 0);
    MailServer host{"127.0.0.1:" + std::to_string(plain.Port()), "", "", plain.CaFile()};
    // The server answers but offers no TLS. The connection therefore counts as made, while the
    // report is held back and an error text says why.
    SendResult r = SendErrorReport(host, Report());
    EXPECT_FALSE(r.Sent);
    EXPECT_TRUE(r.Connected);
    EXPECT_NE(r.Error, "");
    EXPECT_TRUE(plain.Mails().empty());

    // A server whose certificate the system's store does not know.
    const fs::path g = ServerFolder("unknown-ca");
    smtptest::Server tls(g, true);
    ASSERT_GT(tls.Port(), 0);
    // The fourth field, the authority file, is empty this time. The server does offer TLS, so the
    // unknown authority is what stops the mail.
    host = {"127.0.0.1:" + std::to_string(tls.Port()), "", "", {}};
    EXPECT_FALSE(SendErrorReport(host, Report()).Sent);
    EXPECT_TRUE(tls.Mails().empty());
}

TEST_F(ErrorMail, NoServerMeansNotConnected) {
    // A port nobody listens on: take a free one from a server that has gone.
    int port = 0;
    {
        // The server lives just inside this block. Its port is noted first and is released when
        // the block ends.
        smtptest::Server gone(ServerFolder("gone"), true);
        port = gone.Port();
    }
    MailServer host{"127.0.0.1:" + std::to_string(port), "", "", folder / "ca.pem", 2, 5};
    const SendResult r = SendErrorReport(host, Report());
    EXPECT_FALSE(r.Sent);
    EXPECT_FALSE(r.Connected);
}

TEST(ErrorMailAddresses, OnlyOnePlainAddressIsTaken) {
    struct Case {
        const char* address;
        // An empty result from AddressRefusal() means that the address is accepted. The cases with
        // line breaks matter because a line break ends an SMTP command: the rest of the text would
        // be read as a command of its own, here one that adds a recipient.
        bool ok;
    } cases[] = {{"a@b.se", true},         {"first.last@sub.example.com", true},
                 {"", false},               {"a.b.se", false},
                 {"a@b@c", false},          {"@b.se", false},
                 {"a@", false},             {"a@b.se\r\nRCPT TO:<x@y>", false},
                 {"a b@c.se", false},       {"<a@b.se>", false},
                 {"a@b.se>", false},        {"a@b.se\n", false},
                 {"a\t@b.se", false}};
    for (const Case& c : cases)
        EXPECT_EQ(AddressRefusal(c.address).empty(), c.ok) << c.address;
    // Refused before anything is connected.
    ErrorReport report{"a@b.se\r\nx", "dev@x.se", "s", "b", {}};
    const SendResult r = SendErrorReport(MailServer{.Host = "127.0.0.1:1"}, report);
    EXPECT_FALSE(r.Sent);
    EXPECT_FALSE(r.Connected);
}

TEST(ErrorMailAddresses, HostTextBecomesAnSmtpUrl) {
    struct Case {
        const char* host;
        // An empty URL means that the host text is refused. A bare host gets smtp and port 25,
        // smtps gets 465, and a port in the text replaces either default. 99999 is refused because
        // ports end at 65535, and "2x" because it is not a number.
        const char* url;
    } cases[] = {{"mail.example.se", "smtp://mail.example.se:25"},
                 {"mail.example.se:587", "smtp://mail.example.se:587"},
                 {"smtps://mail.example.se", "smtps://mail.example.se:465"},
                 {"smtps://mail.example.se:2465", "smtps://mail.example.se:2465"},
                 {"", ""},
                 {"host:", ""},
                 {"host:99999", ""},
                 {"host:2x", ""},
                 {"http://host", ""},
                 {"a host", ""},
                 {"user@host", ""},
                 {"host/path", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(ServerUrl(c.host), c.url) << c.host;
}

TEST(ErrorMailMessage, AnUnreadableAttachmentIsAnError) {
    ErrorReport report{"a@b.se", "c@d.se", "s", "b", "/no/such/file.pro"};
    // ComposeMessage() throws when the attachment cannot be read, so no mail is built that
    // silently lacks its file. The date is passed in, which keeps the message independent of the
    // clock.
    EXPECT_THROW(ComposeMessage(report, "Thu, 1 Jan 2026 00:00:00 +0000"), base::Exception);
    report.Attachment.clear();
    const std::string m = ComposeMessage(report, "Thu, 1 Jan 2026 00:00:00 +0000");
    EXPECT_NE(m.find("charset=UTF-8"), std::string::npos);
    // With no attachment the message is a single text part, so the word multipart must not occur.
    EXPECT_EQ(m.find("multipart"), std::string::npos);
}

TEST(ErrorMailMessage, AnAttachmentNameBeyondAsciiIsInRfc2231Form) {
    TempDir scratch;
    const struct {
        const char* name;
        const char* header;
    } cases[] = {
        // å ä ö are C3 A5, C3 A4, C3 B6 in UTF-8; a blank is %20.
        {"Projekt åäö.pro", "filename*=UTF-8''Projekt%20%C3%A5%C3%A4%C3%B6.pro\r\n"},
        {"plain.pro", "filename=\"plain.pro\"\r\n"},
    };
    for (const auto& c : cases) {
        const fs::path file = scratch / c.name;
        ASSERT_EQ(base::WriteFileAtomic(file, "x"), "");
        const std::string m = ComposeMessage({"a@b.se", "c@d.se", "s", "b", file},
                                             "Thu, 1 Jan 2026 00:00:00 +0000");
        // The expected header includes its line end, so nothing may follow the file name. A plain
        // ASCII name stays in quotes; the other takes the starred form with its UTF-8 bytes in
        // percent notation.
        EXPECT_NE(m.find("Content-Disposition: attachment; " + std::string(c.header)),
                  std::string::npos)
            << m;
        // "=?" opens an encoded word, the other way to write such letters in a mail header. The
        // sender, recipient and subject are plain ASCII here, so one could only come from the file
        // name.
        EXPECT_EQ(m.find("=?"), std::string::npos) << c.name; // no encoded word anywhere
    }
}

} // namespace
