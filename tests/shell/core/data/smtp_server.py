#!/usr/bin/env python3
"""A small SMTP server for the error report's tests.

smtp_server.py CERT KEY PORTFILE OUTDIR [--no-starttls]

Listens on 127.0.0.1 (a free port, written to PORTFILE), offers STARTTLS
unless told not to and refuses mail before TLS. Each mail received is decoded
with Python's own e-mail parser into the folder OUTDIR/mail-N, one file per
field (envelope, headers, body text, attachments' names and bytes, and the
"user:password" of an AUTH PLAIN after TLS), so the test checks the message
through a reader that is not ours.
"""
import base64
import email
import email.policy
import os
import socket
import ssl
import sys


def serve(conn, context, outdir, starttls, counter):
    f = conn.makefile("rb")
    tls = False

    def send(line):
        conn.sendall((line + "\r\n").encode())

    send("220 localhost test server")
    envelope = {"from": None, "to": []}
    while True:
        raw = f.readline()
        if not raw:
            return
        line = raw.decode("utf-8", "replace").rstrip("\r\n")
        verb = line.split(" ", 1)[0].upper()
        if verb in ("EHLO", "HELO"):
            if starttls and not tls:
                send("250-localhost")
                send("250 STARTTLS")
            elif tls:
                send("250-localhost")
                send("250 AUTH PLAIN")
            else:
                send("250 localhost")
        elif verb == "AUTH" and tls:
            parts = line.split(" ")
            if len(parts) < 2 or parts[1].upper() != "PLAIN":
                send("504 only PLAIN")
                continue
            if len(parts) > 2:
                response = parts[2]
            else:
                send("334 ")
                response = f.readline().decode("ascii", "replace").strip()
            try:
                _, user, password = base64.b64decode(response).decode("utf-8").split("\0")
            except ValueError:
                send("501 bad response")
                continue
            envelope["auth"] = user + ":" + password
            send("235 ok")
        elif verb == "STARTTLS" and starttls and not tls:
            send("220 go ahead")
            conn = context.wrap_socket(conn, server_side=True)
            f = conn.makefile("rb")
            tls = True
        elif verb == "MAIL":
            if not tls:
                send("530 must issue STARTTLS first")
                continue
            envelope["from"] = line[10:]
            send("250 ok")
        elif verb == "RCPT":
            envelope["to"].append(line[8:])
            send("250 ok")
        elif verb == "DATA":
            send("354 end with .")
            data = b""
            while True:
                chunk = f.readline()
                if not chunk or chunk == b".\r\n":
                    break
                if chunk.startswith(b".."):
                    chunk = chunk[1:]
                data += chunk
            msg = email.message_from_bytes(data, policy=email.policy.default)
            body = msg.get_body(preferencelist=("plain",))
            fields = {
                "envelope-from": envelope["from"],
                "envelope-to": " ".join(envelope["to"]),
                "from": str(msg["From"]),
                "to": str(msg["To"]),
                "subject": str(msg["Subject"]),
                "body": body.get_content() if body else "",
            }
            if envelope.get("auth"):
                fields["auth"] = envelope["auth"]
            counter[0] += 1
            folder = os.path.join(outdir, "mail-%d" % counter[0])
            os.makedirs(folder + ".tmp")
            for name, value in fields.items():
                with open(os.path.join(folder + ".tmp", name), "w", encoding="utf-8",
                          newline="") as out:
                    out.write(value)
            for i, part in enumerate(msg.iter_attachments()):
                with open(os.path.join(folder + ".tmp", "attachment-%d.name" % i), "w",
                          encoding="utf-8") as out:
                    out.write(part.get_filename())
                with open(os.path.join(folder + ".tmp", "attachment-%d.data" % i), "wb") as out:
                    out.write(part.get_payload(decode=True))
            os.rename(folder + ".tmp", folder)
            send("250 queued")
        elif verb == "QUIT":
            send("221 bye")
            return
        elif verb in ("RSET", "NOOP"):
            send("250 ok")
        else:
            send("502 not implemented")


def main():
    cert, key, portfile, outdir = sys.argv[1:5]
    starttls = "--no-starttls" not in sys.argv
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(4)
    with open(portfile + ".tmp", "w") as p:
        p.write(str(server.getsockname()[1]))
    os.replace(portfile + ".tmp", portfile)
    counter = [0]
    while True:
        conn, _ = server.accept()
        try:
            serve(conn, context, outdir, starttls, counter)
        except (OSError, ssl.SSLError):
            pass
        finally:
            conn.close()


if __name__ == "__main__":
    main()
