"""A real FTP server for the tests, on 127.0.0.1 and a free port.

Usage: ftp_server.py ROOT USER PASSWORD [--nomatch-550]

One account whose login folder is ROOT. NLST expands masks ("*.lyr", "data*.*") as real
servers do, matching names ignoring letter case; a mask that matches nothing gives an empty
listing, or with --nomatch-550 the error reply "550 No files found.". The port is printed on
stdout once the server accepts connections; the server runs until it is terminated.
"""
import fnmatch
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

WILDCARDS = "*?["


class MaskingHandler(FTPHandler):
    nomatch_550 = False
    auth_failed_timeout = 0  # a refused login answers at once

    def ftp_NLST(self, path):
        folder, mask = os.path.split(path)
        if not any(c in mask for c in WILDCARDS):
            return super().ftp_NLST(path)
        try:
            names = self.run_as_current_user(self.fs.listdir, folder)
        except OSError as err:
            self.respond("550 %s." % err.strerror)
            return None
        matched = sorted(n for n in names if fnmatch.fnmatchcase(n.lower(), mask.lower()))
        if not matched and self.nomatch_550:
            self.respond("550 No files found.")
            return None
        data = "".join(n + "\r\n" for n in matched)
        self.push_dtp_data(data.encode("utf8", self.unicode_errors), cmd="NLST")
        return path


def main():
    root, user, password = sys.argv[1:4]
    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elr")
    handler = MaskingHandler
    handler.authorizer = authorizer
    handler.nomatch_550 = "--nomatch-550" in sys.argv[4:]
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
