/*
 * Builds an e-mail with an optional attachment and sends it over SMTP with libcurl.
 * SendErrorReport leads the work: it checks the addresses, has ServerUrl turn the host text into a
 * URL, lets ComposeMessage write the full message into an Upload, and then lets libcurl draw that
 * text through ReadUpload. All of this happens before the connection, so a bad address, host or
 * attachment stops the send without network traffic. These failures come back as text in
 * SendResult.
 */
#include "shell/core/ErrorMail.h"

#include "platform/base/Exception.h"
#include "platform/base/Files.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <curl/curl.h>
#include <memory>
#include <random>

namespace {

// Each three bytes become four digits. Missing bytes count as zero and show as "=", so "Hi" gives
// "SGk=".
std::string Base64(std::string_view data) {
    static const char* const kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t line = 0;
    for (size_t i = 0; i < data.size(); i += 3) {
        const unsigned b0 = static_cast<unsigned char>(data[i]);
        const unsigned b1 = i + 1 < data.size() ? static_cast<unsigned char>(data[i + 1]) : 0;
        const unsigned b2 = i + 2 < data.size() ? static_cast<unsigned char>(data[i + 2]) : 0;
        const unsigned v = (b0 << 16) | (b1 << 8) | b2;
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < data.size() ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < data.size() ? kDigits[v & 63] : '=';
        // Lines break at 76 characters, the MIME limit, which is 19 groups or 57 bytes.
        if ((line += 4) == 76) {
            out += "\r\n";
            line = 0;
        }
    }
    // A last short line is ended as well, so output that isn't empty always ends in CR LF.
    // ComposeMessage relies on this to start its boundary on a new line.
    if (line)
        out += "\r\n";
    return out;
}

bool Ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A header value: as it is when plain ASCII, else an RFC 2047 encoded word.
std::string HeaderText(const std::string& text) {
    if (Ascii(text))
        return text;
    std::string encoded = Base64(text);
    // An encoded word may not contain line breaks, so those added by Base64 are taken out again.
    encoded.erase(std::remove(encoded.begin(), encoded.end(), '\r'), encoded.end());
    encoded.erase(std::remove(encoded.begin(), encoded.end(), '\n'), encoded.end());
    return "=?UTF-8?B?" + encoded + "?=";
}

// RFC 2231 parameter value: UTF-8 with everything but plain characters
// percent-encoded.
std::string ExtendedValue(const std::string& text) {
    std::string out = "UTF-8''";
    // Unsigned bytes keep both hex digit indexes within 0 to 15. The letter å, bytes C3 A5,
    // becomes %C3%A5.
    for (unsigned char c : text) {
        if (std::isalnum(c) || std::strchr("!#$&+-.^_`|~", c)) {
            out += char(c);
        } else {
            static const char* const kHex = "0123456789ABCDEF";
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// A quoted-string parameter value: quotes, backslashes and controls replaced.
std::string AsciiName(const std::string& text) {
    std::string out;
    // A quote or backslash would end or alter the quoted string, so a"b.txt becomes a_b.txt.
    for (unsigned char c : text)
        out += (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') ? char(c) : '_';
    return out;
}

// Body lines end in CR LF, as SMTP wants them.
std::string CrLf(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            // Skips the LF of a CR LF pair, which would otherwise give a second line end. A lone
            // CR or a lone LF also becomes one CR LF.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

// The parts are Base64, which has no underscore, so a line of their content can't be mistaken for
// this boundary. The random digits make it differ between messages.
std::string Boundary() {
    std::random_device device;
    std::mt19937_64 random(device());
    static const char* const kHex = "0123456789abcdef";
    std::string b = "=_yrla_";
    for (int i = 0; i < 24; ++i)
        b += kHex[random() & 15];
    return b;
}

// The message and how far it has been read. It must outlive the transfer, as libcurl holds only a
// pointer to it.
struct Upload {
    std::string data;
    size_t at = 0;
};

// Called repeatedly by libcurl for the next piece. With 100 bytes left and room for 64 it returns
// 64, then 36, then 0, which libcurl takes as the end of the message.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const size_t n = std::min(size * count, upload->data.size() - upload->at);
    std::memcpy(buffer, upload->data.data() + upload->at, n);
    upload->at += n;
    return n;
}

} // namespace

// The address is later put between "<" and ">" in headers and in the SMTP envelope. Refusing
// brackets, blanks and control characters keeps it from ending early or starting another header
// line. The test for empty must come first, since front and back need a character.
std::string AddressRefusal(const std::string& address) {
    if (address.empty())
        return "No address given";
    if (std::count(address.begin(), address.end(), '@') != 1 || address.front() == '@' ||
        address.back() == '@')
        return "\"" + address + "\" is not one e-mail address";
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F || c == '<' || c == '>')
            return "\"" + address + "\" is not one e-mail address";
    return {};
}

std::string ServerUrl(const std::string& host) {
    std::string scheme = "smtp://";
    std::string rest = host;
    // Only this prefix is taken off. Any other scheme leaves slashes behind and is refused below.
    if (rest.rfind("smtps://", 0) == 0) {
        scheme = "smtps://";
        rest.erase(0, 8);
    }
    if (rest.empty())
        return {};
    // These characters would start a path, query, fragment or login in the URL, so that it no
    // longer named just a host.
    for (unsigned char c : rest)
        if (c <= 0x20 || c == 0x7F || std::strchr("/?#@\\", c))
            return {};
    std::string name = rest, port;
    // The last colon separates the port, unless the text ends in "]": "[::1]" is an IPv6 address
    // without a port, while "[::1]:587" has one.
    if (const size_t colon = rest.rfind(':'); colon != std::string::npos && rest.back() != ']') {
        name = rest.substr(0, colon);
        port = rest.substr(colon + 1);
        // Length and digits are checked before stoi, so it can neither throw nor overflow. The
        // range then leaves 1 to 65535.
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(port) < 1 || std::stoi(port) > 65535)
            return {};
    }
    if (name.empty())
        return {};
    if (port.empty())
        port = scheme == "smtps://" ? "465" : "25";
    return scheme + name + ":" + port;
}

std::string MailDate() {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    // The time is taken in UTC, which is why the zone at the end can be the fixed text +0000.
    gmtime_r(&now, &t);
    auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return std::string(kDays[t.tm_wday]) + ", " + std::to_string(t.tm_mday) + " " +
           kMonths[t.tm_mon] + " " + std::to_string(t.tm_year + 1900) + " " + two(t.tm_hour) +
           ":" + two(t.tm_min) + ":" + two(t.tm_sec) + " +0000";
}

std::string ComposeMessage(const ErrorReport& report, const std::string& date) {
    std::string m = "Date: " + date + "\r\n";
    m += "From: <" + report.Sender + ">\r\n";
    m += "To: <" + report.Receiver + ">\r\n";
    m += "Subject: " + HeaderText(report.Subject) + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    // Carries its own headers, so it can serve either as the rest of a simple message or as the
    // first part of a multipart one.
    const std::string textPart = "Content-Type: text/plain; charset=UTF-8\r\n"
                                 "Content-Transfer-Encoding: base64\r\n\r\n" +
                                 Base64(CrLf(report.Body));
    if (report.Attachment.empty())
        return m + textPart;
    std::string data, error;
    // An unreadable attachment stops the whole message, so a report is not sent without it.
    if (!base::ReadFile(report.Attachment, data, error))
        throw base::Exception(report.Attachment.string() + ": " + error);
    const std::string name = report.Attachment.filename().string();
    const std::string b = Boundary();
    m += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n\r\n";
    m += "--" + b + "\r\n" + textPart;
    m += "--" + b + "\r\n";
    m += "Content-Type: application/octet-stream\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    // A plain name as it is; any other only in RFC 2231 form, which readers
    // would otherwise pass over for the plain stand-in.
    m += "Content-Disposition: attachment; " +
         (Ascii(name) ? "filename=\"" + AsciiName(name) + "\""
                      : "filename*=" + ExtendedValue(name)) +
         "\r\n\r\n";
    m += Base64(data);
    // The two trailing dashes mark the end of the last part. An empty attachment adds no text, and
    // the blank line after its headers still puts this at the start of a line.
    m += "--" + b + "--\r\n";
    return m;
}

// A new result means neither sent nor connected, so the early returns need to set only the reason.
SendResult SendErrorReport(const MailServer& server, const ErrorReport& report) {
    SendResult result;
    for (const std::string* address : {&report.Sender, &report.Receiver})
        if (std::string why = AddressRefusal(*address); !why.empty()) {
            result.Error = why;
            return result;
        }
    const std::string url = ServerUrl(server.Host);
    if (url.empty()) {
        result.Error = "\"" + server.Host + "\" is not a mail server";
        return result;
    }
    Upload upload;
    try {
        upload.data = ComposeMessage(report, MailDate());
    } catch (const base::Exception& e) {
        result.Error = e.Message();
        return result;
    }

    // The static runs libcurl's global start once per process, at the first send that gets this
    // far. A failure is remembered, and later sends report it too.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) {
        result.Error = "The mail library could not be started";
        return result;
    }
    // The deleter frees the handle on every way out of the function.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        result.Error = "The mail library could not be started";
        return result;
    }
    CURL* c = curl.get();
    const std::string from = "<" + report.Sender + ">";
    const std::string to = "<" + report.Receiver + ">";
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(
        curl_slist_append(nullptr, to.c_str()), curl_slist_free_all);
    // Starts out empty, so an empty text after the transfer shows that libcurl gave no detail and
    // the general text for the code is used.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to name the host that was asked for.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!server.CaFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, server.CaFile.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, server.ConnectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, server.TimeoutSeconds);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    if (!server.User.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, server.User.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, server.Password.c_str());
    }
    // The envelope addresses steer the delivery; the From and To headers in the message are only
    // text. The recipient list isn't copied by libcurl, so it must live until the transfer is
    // over.
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    // Upload mode makes libcurl send a mail, with its text from the read callback.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    const CURLcode code = curl_easy_perform(c);
    char* ip = nullptr;
    curl_easy_getinfo(c, CURLINFO_PRIMARY_IP, &ip);
    // The address text belongs to the handle, so it is reduced to a flag while the handle exists.
    // Connected can be true when Sent is false, for example after a refused login.
    result.Connected = ip && *ip;
    result.Sent = code == CURLE_OK;
    if (!result.Sent)
        result.Error = *errorText ? errorText : curl_easy_strerror(code);
    return result;
}
