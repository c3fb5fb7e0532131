#pragma once
// The e-mailed error report: the message as MIME text (UTF-8 body, the
// attachment's name per RFC 2231) and its sending over SMTP by libcurl, with
// TLS required and the server's certificate always verified.
#include <filesystem>
#include <string>

struct ErrorReport {
    std::string Sender;
    std::string Receiver;
    std::string Subject;
    std::string Body; // UTF-8, lines as typed
    std::filesystem::path Attachment; // empty: none
};

struct MailServer {
    // "host", "host:port" (port 25 by default; STARTTLS required) or
    // "smtps://host[:port]" (TLS from the start, port 465 by default).
    std::string Host;
    std::string User;     // empty: no login
    std::string Password; // asked for at each send, never stored
    std::filesystem::path CaFile; // empty: the system's certificate store
    long ConnectTimeoutSeconds = 20;
    long TimeoutSeconds = 120;
};

// Why an address cannot be used: empty, not exactly one "@" with text on
// both sides, or holding a blank, a control character, "<" or ">". Empty
// when it can.
std::string AddressRefusal(const std::string& address);

// The server's URL from its host text; empty when the text is no host.
std::string ServerUrl(const std::string& host);

// The whole message; `date` is the Date header's value. Throws
// base::Exception when the attachment cannot be read.
std::string ComposeMessage(const ErrorReport& report, const std::string& date);

// The current time as an RFC 5322 date, whatever the locale.
std::string MailDate();

struct SendResult {
    bool Sent = false;
    bool Connected = false; // the server was reached
    std::string Error;      // libcurl's reason when not sent
};

// Sends the report. Addresses are checked before anything is connected.
SendResult SendErrorReport(const MailServer& server, const ErrorReport& report);
