#pragma once
// A throw-away certificate authority and an SMTP server on 127.0.0.1 that the
// error report's tests send to (data/smtp_server.py). The server runs for the
// fixture's life; every mail it receives is a folder of decoded fields.
#include "tests/support/Eventually.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace smtptest {

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A CA and a server certificate for 127.0.0.1 signed by it, made in `folder`.
// False when openssl is missing or fails.
inline bool MakeCertificates(const std::filesystem::path& folder) {
    const std::string f = folder.string();
    std::ofstream(folder / "san.ext") << "subjectAltName=IP:127.0.0.1\n";
    const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
    const std::string commands[] = {
        "openssl req -x509" + key + "-keyout '" + f + "/ca.key' -out '" + f +
            "/ca.pem' -days 2 -subj /CN=YrlaTestCA",
        "openssl req" + key + "-keyout '" + f + "/server.key' -out '" + f +
            "/server.csr' -subj /CN=127.0.0.1",
        "openssl x509 -req -in '" + f + "/server.csr' -CA '" + f + "/ca.pem' -CAkey '" + f +
            "/ca.key' -CAcreateserial -out '" + f + "/server.pem' -days 2 -extfile '" + f +
            "/san.ext'",
    };
    for (const std::string& c : commands)
        if (std::system((c + " >/dev/null 2>&1").c_str()) != 0)
            return false;
    return true;
}

class Server {
public:
    // Starts the server; Port() is 0 when it could not start.
    Server(const std::filesystem::path& folder, bool starttls) : folder_(folder) {
        std::filesystem::create_directories(folder / "mail");
        const std::filesystem::path script =
            std::filesystem::path(YRLA_SOURCE_DIR) / "tests/shell/core/data/smtp_server.py";
        std::vector<std::string> args = {"python3",
                                         script.string(),
                                         (folder / "server.pem").string(),
                                         (folder / "server.key").string(),
                                         (folder / "port").string(),
                                         (folder / "mail").string()};
        if (!starttls)
            args.push_back("--no-starttls");
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // The system's interpreter, not a shim that may start slowly.
        const char* python =
            std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        if (posix_spawnp(&pid_, python, nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = 0;
            return;
        }
        // The port file goes in place whole; a server that ended has none.
        bool ended = false;
        testsupport::Eventually([&] {
            ended = waitpid(pid_, nullptr, WNOHANG) == pid_;
            return ended || std::filesystem::exists(folder / "port");
        });
        if (ended)
            pid_ = 0;
        port_ = std::atoi(ReadAll(folder / "port").c_str());
    }
    ~Server() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    int Port() const { return port_; }
    std::filesystem::path CaFile() const { return folder_ / "ca.pem"; }
    // The received mails, each as its fields by file name.
    std::vector<std::map<std::string, std::string>> Mails() const {
        std::vector<std::map<std::string, std::string>> mails;
        for (int n = 1; std::filesystem::is_directory(folder_ / "mail" / ("mail-" + std::to_string(n)));
             ++n) {
            std::map<std::string, std::string> fields;
            for (const auto& e :
                 std::filesystem::directory_iterator(folder_ / "mail" / ("mail-" + std::to_string(n))))
                fields[e.path().filename().string()] = ReadAll(e.path());
            mails.push_back(fields);
        }
        return mails;
    }

private:
    std::filesystem::path folder_;
    pid_t pid_ = 0;
    int port_ = 0;
};

} // namespace smtptest
